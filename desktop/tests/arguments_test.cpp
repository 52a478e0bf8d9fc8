/*
 * Checks how single arguments are read from the body of a command call, and the exact refusal
 * texts. A body is either a JSON value or raw bytes; the readers return the value, or an
 * ArgumentRefusal with the key and a complaint of the form "found ..., expected ...". Nothing is
 * converted, trimmed or defaulted on the way. The texts are compared word for word, so rewording
 * one means changing it here too.
 */
#include "ipc/arguments.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using zelvo::ipc::ArgumentRefusal;
using zelvo::ipc::InvokeBody;
using zelvo::ipc::RawBody;
using zelvo::ipc::read_bool_argument;
using zelvo::ipc::read_text_argument;

TEST(TextArgument, TakesAnyStringAsItStands) {
    struct Case {
        const char* body;
        const char* value;
    };
    const Case cases[] = {
        {R"({"path":"/tmp/a.csv"})", "/tmp/a.csv"},
        {R"({"path":""})", ""},
        {R"({"path":"  spaced\\dir/../x.csv "})", "  spaced\\dir/../x.csv "},
        {R"({"path":"Контакты.xlsx"})", "Контакты.xlsx"},
        {R"({"path":1,"path":"last.csv"})", "last.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto read = read_text_argument(InvokeBody{json::parse(c.body)}, "path");
        ASSERT_TRUE(read.has_value()) << read.error().complaint;
        EXPECT_EQ(*read, c.value);
    }
}

TEST(TextArgument, RefusalsSayWhatWasFound) {
    struct Case {
        const char* body;
        const char* complaint;
    };
    // Keys are matched by exact case, so "Path" does not count. A body that is no object has no
    // keys and reads as missing. With a key given twice, the last value, here true, is the one
    // refused.
    const Case cases[] = {
        {R"({})", "missing, expected a string"},
        {R"({"Path":"a"})", "missing, expected a string"},
        {R"([])", "missing, expected a string"},
        {R"("path")", "missing, expected a string"},
        {R"({"path":null})", "found null, expected a string"},
        {R"({"path":42})", "found the number 42, expected a string"},
        {R"({"path":["a"]})", "found an array of 1 element, expected a string"},
        {R"({"path":{"a":1,"b":2}})", "found an object of 2 members, expected a string"},
        {R"({"path":"a","path":true})", "found true, expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto read = read_text_argument(InvokeBody{json::parse(c.body)}, "path");
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error(), (ArgumentRefusal{"path", c.complaint}));
    }
    EXPECT_EQ(read_text_argument(RawBody{"path=a"}, "path").error(),
              (ArgumentRefusal{"path", "found a raw byte body, expected a JSON object"}));
}

TEST(BoolArgument, OnlyTrueOrFalse) {
    struct Case {
        const char* body;
        std::optional<bool> value;  // nullopt: refused
        const char* complaint;
    };
    // Neither 1 nor "true" is taken for true, and an absent key does not mean false. A number is
    // quoted in the complaint, a string is not.
    const Case cases[] = {
        {R"({"exclude_duplicates":true})", true, ""},
        {R"({"exclude_duplicates":false})", false, ""},
        {R"({})", std::nullopt, "missing, expected true or false"},
        {R"({"exclude_duplicates":null})", std::nullopt, "found null, expected true or false"},
        {R"({"exclude_duplicates":1})", std::nullopt, "found the number 1, expected true or false"},
        {R"({"exclude_duplicates":"true"})", std::nullopt, "found a string, expected true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto read = read_bool_argument(InvokeBody{json::parse(c.body)}, "exclude_duplicates");
        // Stops here on a mismatch, so the branches below can read c.value or the error without a
        // further check.
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (read) {
            EXPECT_EQ(*read, *c.value);
        } else {
            EXPECT_EQ(read.error().complaint, c.complaint);
        }
    }
}

TEST(RefusalTexts, NameTheCommandAndTheKey) {
    // The name is repeated as it was sent, so an empty one leaves a trailing space.
    EXPECT_EQ(zelvo::ipc::unknown_command_text("Inspect_file"), "unknown command Inspect_file");
    EXPECT_EQ(zelvo::ipc::unknown_command_text(""), "unknown command ");
    EXPECT_EQ(zelvo::ipc::refusal_text("analyze_file", {"mapping", "found null, expected an object"}),
              "command analyze_file: argument mapping: found null, expected an object");
}
