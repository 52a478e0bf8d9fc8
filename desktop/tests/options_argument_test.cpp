/*
 * Checks how table options are read from a message body: a has_header flag that may be left open,
 * and a sheet index. Accepted forms are compared by the options they give, refused forms by the
 * exact complaint, and a body of raw bytes is tried on its own. A successful read holds an
 * optional, so a message without options stays apart from one whose options are all defaults.
 */
#include "ipc/options_argument.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using vcf_core::TableOptions;
using zelvo::ipc::InvokeBody;
using zelvo::ipc::RawBody;
using zelvo::ipc::read_options_argument;

namespace {

// json::parse throws on broken text, so a mistyped case shows up as an exception and not as a
// refusal.
InvokeBody body(const char* text) { return json::parse(text); }

}  // namespace

TEST(OptionsArgument, AcceptedFormsGiveTheirOptions) {
    struct Case {
        const char* body;
        std::optional<TableOptions> expected;  // nullopt: no options sent
    };
    // The array form goes by position, has_header first and sheet second. What is left out becomes
    // no value and 0, so [true] gives {true, 0}. Unknown members such as colour are ignored. The
    // sheet "x" would be refused on its own, but parsing has already dropped it in favour of 7.
    const Case cases[] = {
        {R"({})", std::nullopt},
        {R"({"options":null})", std::nullopt},
        {R"({"options":{}})", TableOptions{}},
        {R"({"options":[]})", TableOptions{}},
        {R"({"options":{"sheet":2}})", TableOptions{std::nullopt, 2}},
        {R"({"options":{"has_header":false}})", TableOptions{false, 0}},
        {R"({"options":{"has_header":null,"sheet":0}})", TableOptions{std::nullopt, 0}},
        {R"({"options":{"has_header":true,"sheet":3}})", TableOptions{true, 3}},
        {R"({"options":[true]})", TableOptions{true, 0}},
        {R"({"options":[null,1]})", TableOptions{std::nullopt, 1}},
        {R"({"options":[false,4]})", TableOptions{false, 4}},
        {R"({"options":{"sheet":1,"colour":"red"}})", TableOptions{std::nullopt, 1}},
        {R"({"options":{"sheet":18446744073709551615}})", TableOptions{std::nullopt, 18446744073709551615ULL}},
        // The last of two equal member names counts, in the body and inside options.
        {R"({"options":{"sheet":1},"options":{"sheet":5}})", TableOptions{std::nullopt, 5}},
        {R"({"options":{"sheet":"x","sheet":7}})", TableOptions{std::nullopt, 7}},
        // A body that is no object has no keys: no options.
        {R"([1,2])", std::nullopt},
        {R"("options")", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto read = read_options_argument(body(c.body), "options");
        // gtest evaluates the streamed part only on failure, so the complaint is read just when
        // there is one.
        ASSERT_TRUE(read.has_value()) << read.error().complaint;
        EXPECT_EQ(*read, c.expected);
    }
}

TEST(OptionsArgument, RefusedFormsSayWhatWasFound) {
    struct Case {
        const char* body;
        const char* complaint;
    };
    // Only a plain unsigned integer is a sheet: 1.0 and 1e0 are refused although their value is
    // whole. nlohmann stores -0 as signed and 0 as unsigned, which keeps them apart.
    // 18446744073709551616 does not fit 64 bits and becomes a double, hence the rounded number in
    // its complaint. null is accepted for has_header but not for sheet.
    const Case cases[] = {
        {R"({"options":{"sheet":-1}})",
         "member sheet: found the number -1, expected a whole number from 0 to 18446744073709551615"},
        {R"({"options":{"sheet":-0}})",
         "member sheet: found the number -0, expected a whole number from 0 to 18446744073709551615"},
        {R"({"options":{"sheet":1.5}})",
         "member sheet: found the number 1.5, expected a whole number from 0 to 18446744073709551615"},
        {R"({"options":{"sheet":1.0}})",
         "member sheet: found the number 1.0, expected a whole number from 0 to 18446744073709551615"},
        {R"({"options":{"sheet":1e0}})",
         "member sheet: found the number 1.0, expected a whole number from 0 to 18446744073709551615"},
        {R"({"options":{"sheet":18446744073709551616}})",
         "member sheet: found the number 1.8446744073709552e+19, expected a whole number from 0 to "
         "18446744073709551615"},
        {R"({"options":{"sheet":null}})",
         "member sheet: found null, expected a whole number from 0 to 18446744073709551615"},
        {R"({"options":{"sheet":"1"}})",
         "member sheet: found a string, expected a whole number from 0 to 18446744073709551615"},
        {R"({"options":{"sheet":[1]}})",
         "member sheet: found an array of 1 element, expected a whole number from 0 to 18446744073709551615"},
        {R"({"options":{"has_header":1}})", "member has_header: found the number 1, expected true, false or null"},
        {R"({"options":{"has_header":"true"}})", "member has_header: found a string, expected true, false or null"},
        {R"({"options":true})", "found true, expected an object, an array or null"},
        {R"({"options":5})", "found the number 5, expected an object, an array or null"},
        {R"({"options":"sheet 1"})", "found a string, expected an object, an array or null"},
        {R"({"options":[true,0,1]})",
         "found an array of 3 elements, expected an array of at most 2 elements (has_header, sheet)"},
        {R"({"options":[1]})", "element 0 (has_header): found the number 1, expected true, false or null"},
        {R"({"options":[null,null]})",
         "element 1 (sheet): found null, expected a whole number from 0 to 18446744073709551615"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto read = read_options_argument(body(c.body), "options");
        ASSERT_FALSE(read.has_value());
        // The key is that of the argument even when a member is at fault; the member is named in
        // the complaint.
        EXPECT_EQ(read.error().key, "options");
        EXPECT_EQ(read.error().complaint, c.complaint);
    }
}

TEST(OptionsArgument, RawBodyRefusesTheKey) {
    // A JSON body that is no object reads as no options, but a raw body is refused.
    const auto read = read_options_argument(RawBody{"not json"}, "options");
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().complaint, "found a raw byte body, expected a JSON object");
}
