/*
 * Pins which content type an asset key gets from its extension, and what is given when no known
 * extension is found.
 */
#include "host/content_type.hpp"

#include <gtest/gtest.h>

namespace zelvo::host {
namespace {

TEST(ContentType, FollowsTheExtension) {
    struct Case {
        std::string_view key;
        std::string_view type;
    };
    // Case is ignored in the extension. The dot in "/assets.d/readme" belongs to a directory and
    // does not count, and an empty extension gets the general binary type.
    const Case cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-1x0OIikk.js", "text/javascript"},
        {"/assets/index-BYj7JPSj.css", "text/css"},
        {"/INDEX.HTML", "text/html"},
        {"/logo.svg", "image/svg+xml"},
        {"/icon.png", "image/png"},
        {"/data.json", "application/json"},
        {"/archive.tar.gz", "application/octet-stream"},
        {"/assets.d/readme", "application/octet-stream"},
        {"/noextension", "application/octet-stream"},
        {"/trailing.", "application/octet-stream"},
    };
    for (const Case& c : cases) EXPECT_EQ(content_type_for(c.key), c.type) << c.key;
}

}  // namespace
}  // namespace zelvo::host
