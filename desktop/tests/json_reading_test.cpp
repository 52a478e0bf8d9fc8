// Reading bodies and messages: numbers beyond a double's range are kept as
// infinite ones instead of failing the whole text.
#include "ipc/json_reading.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ipc/arguments.hpp"
#include "ipc/options_argument.hpp"

using nlohmann::json;
using zelvo::ipc::parse_json_text;

TEST(JsonReading, ReadsWhatTheLibraryReads) {
    // Strings that look like oversized numbers must stay strings, even behind escaped quotes.
    // 1e-400 is too small, not too large, and reads as zero.
    for (const char* text : {R"({"a":[1,-2.5e3,0,"1e400",{"b":"\"1e999\""}]})", "17", R"("x")", "[]",
                             R"({"a":1,"a":2})", "1e308", "-0", "1e-400", "0.0000001"}) {
        SCOPED_TRACE(text);
        const auto read = parse_json_text(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, json::parse(text));
    }
}

TEST(JsonReading, NumbersTooLargeForADoubleAreInfinite) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        json expected;
    };
    // The 400 nines overflow without an exponent. The quoted "1e400" between oversized numbers
    // must stay text.
    const Case cases[] = {
        {"1e400", inf},
        {"-1E+400", -inf},
        {R"([1e400,2,"1e400",-1e999,3])", json::array({inf, 2, "1e400", -inf, 3})},
        {R"({"sheet":1e400,"has_header":true})", {{"sheet", inf}, {"has_header", true}}},
        {"[" + std::string(400, '9') + "]", json::array({inf})},
        {R"({"a":{"b":[0.5e99999]},"c":-7})", {{"a", {{"b", {inf}}}}, {"c", -7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = parse_json_text(c.text);
        ASSERT_TRUE(read);
        // Both checks are needed. dump writes infinity as null, so it misses a wrong sign but
        // shows a 2 that became 2.0; the comparison takes 2 and 2.0 as equal but tells inf from
        // -inf.
        EXPECT_EQ(read->dump(), c.expected.dump());
        EXPECT_EQ(*read, c.expected);
    }
}

TEST(JsonReading, TextThatIsNotJsonStaysUnread) {
    // Some texts pair 1e400 with a real syntax error: tolerance for large numbers must not let
    // broken text through.
    for (const char* text :
         {"", "not json", "{\"a\":1e400", "[1e400,]", "1e400x", "[01]", "[-]", "{\"a\":1e}", "\"1e400"}) {
        EXPECT_FALSE(parse_json_text(text)) << text;
    }
}

TEST(JsonReading, AnInfiniteSheetIsRefusedUnderItsKey) {
    // The number survives parsing and is refused only by the options reader, which can name the
    // member at fault.
    const zelvo::ipc::InvokeBody body{*parse_json_text(R"({"path":"a.csv","options":{"sheet":1e400}})")};
    const auto options = zelvo::ipc::read_options_argument(body, "options");
    ASSERT_FALSE(options);
    EXPECT_EQ(options.error(),
              (zelvo::ipc::ArgumentRefusal{"options",
                                           "member sheet: found a number out of range, expected a whole "
                                           "number from 0 to 18446744073709551615"}));
}

TEST(JsonReading, NestingBeyondTheBoundIsRefused) {
    // nested(2) gives "[[]]". The bound is inclusive: depth 512 passes a bound of 512, depth 513
    // does not.
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(parse_json_text(nested(512), 512));
    EXPECT_FALSE(parse_json_text(nested(513), 512));
    // Two objects and an array make three levels; the number inside adds none.
    EXPECT_FALSE(parse_json_text(R"({"a":{"b":[1]}})", 2));
    EXPECT_TRUE(parse_json_text(R"({"a":{"b":1},"c":[2]})", 2));   // siblings do not add up
    EXPECT_TRUE(parse_json_text(R"({"a":"[[[[{{{{\"[[[["})", 1));  // brackets in strings do not count
    EXPECT_TRUE(parse_json_text(nested(100000)));                  // unbounded unless asked
}
