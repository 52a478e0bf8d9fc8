/*
 * Checks how command arguments are read from the page's JSON: which values are accepted, and the
 * exact complaint for the rest. The complaint names the command, the argument, what was found and
 * what was expected.
 */
#include "host/arguments.hpp"

#include <gtest/gtest.h>

namespace zelvo::host {
namespace {

using nlohmann::json;

TEST(HostArguments, RefuseWithTheKeyAndWhatWasFound) {
    struct Case {
        json args;
        std::string complaint;  // empty: accepted
    };
    // A null that is present is reported as found, not as missing. Arguments that are an array and
    // not an object have no keys, so the label counts as missing there.
    const Case cases[] = {
        {{{"label", "main"}}, ""},
        {json::object(), "command host:x: argument label: missing, expected a string"},
        {{{"label", nullptr}}, "command host:x: argument label: found null, expected a string"},
        {{{"label", 3}}, "command host:x: argument label: found a number, expected a string"},
        {{{"label", json::array()}}, "command host:x: argument label: found an array, expected a string"},
        {json::array({"main"}), "command host:x: argument label: missing, expected a string"},
    };
    for (const Case& c : cases) {
        const auto result = text_argument(c.args, "host:x", "label");
        EXPECT_EQ(result ? std::string() : result.error(), c.complaint) << c.args.dump();
    }
}

TEST(HostArguments, ReadIntegersAndOptionalFlags) {
    EXPECT_EQ(integer_argument({{"handler", 12}}, "c", "handler").value(), 12);
    // Nothing is converted: fractions and numeric strings are refused. UINT64_MAX is refused
    // because it lies above the largest int64_t, 9223372036854775807.
    EXPECT_FALSE(integer_argument({{"handler", 1.5}}, "c", "handler"));
    EXPECT_FALSE(integer_argument({{"handler", "1"}}, "c", "handler"));
    EXPECT_FALSE(integer_argument({{"handler", UINT64_MAX}}, "c", "handler"));

    EXPECT_EQ(optional_flag_argument(json::object(), "c", "multiple").value(), false);
    // For an optional flag null means the same as a missing key, unlike for a required text.
    EXPECT_EQ(optional_flag_argument({{"multiple", nullptr}}, "c", "multiple").value(), false);
    EXPECT_EQ(optional_flag_argument({{"multiple", true}}, "c", "multiple").value(), true);
    // The key "multiple" is looked up, while the last argument is the name shown in the complaint,
    // here the full path of a nested value.
    EXPECT_EQ(optional_flag_argument({{"multiple", 1}}, "c", "multiple", "options.multiple").error(),
              "command c: argument options.multiple: found a number, expected a boolean");
}

}  // namespace
}  // namespace zelvo::host
