/*
 * Checks how dropped URIs become local paths and how paths and position become the event payload.
 */
#include "host/drop.hpp"

#include <gtest/gtest.h>

namespace zelvo::host {
namespace {

TEST(DroppedFiles, BecomeLocalPathsInTheSourcesOrder) {
    // The list ends at the null pointer. Percent escapes are decoded to UTF-8 bytes, so "%23"
    // becomes "#".
    const char* uris[] = {
        "file:///home/user/My%20Contacts.csv",
        "https://example.com/remote.csv",  // not a local file: left out
        "file:///tmp/%D0%BA%D0%BE%D0%BD%D1%82%D0%B0%D0%BA%D1%82%D1%8B.vcf",
        "file:///tmp/a%23b.xlsx",
        nullptr,
    };
    const std::vector<std::string> expected = {"/home/user/My Contacts.csv", "/tmp/контакты.vcf", "/tmp/a#b.xlsx"};
    EXPECT_EQ(paths_from_uris(uris), expected);
    EXPECT_TRUE(paths_from_uris(nullptr).empty());
}

TEST(DroppedFiles, MakeTheBridgePayload) {
    // The whole number 10 is written as 10.0 because coordinates are kept as floating point.
    EXPECT_EQ(paths_payload({"/a.csv"}, 10, 20.5).dump(), R"({"paths":["/a.csv"],"position":{"x":10.0,"y":20.5}})");
}

}  // namespace
}  // namespace zelvo::host
