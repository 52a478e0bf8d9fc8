/*
 * Pins down how a JSON object of column indices and kinds becomes a column mapping, and how a
 * refusal is worded. The tests go from the inside out: single kind names, the object form of a
 * kind, whole mappings, and last the readers that look up a mapping by its key in a message body.
 * The mapping reader explains a refusal by naming the member at fault, and the argument readers
 * return a complaint together with the key.
 */
#include "ipc/mapping_argument.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using vcf_core::ColumnKind;
using vcf_core::ColumnMapping;
using zelvo::ipc::column_kind_from_name;
using zelvo::ipc::column_kind_from_single_key_object;
using zelvo::ipc::column_mapping_from_json;
using zelvo::ipc::InvokeBody;
using zelvo::ipc::RawBody;
using zelvo::ipc::read_mapping_argument;
using zelvo::ipc::read_optional_mapping_argument;

TEST(ColumnKindNames, EveryNameExactlyAndNothingElse) {
    // The cast relies on column_kind_names following the order of the ColumnKind values, so a
    // change to just one of them fails here.
    for (std::size_t i = 0; i < vcf_core::column_kind_names.size(); ++i) {
        EXPECT_EQ(column_kind_from_name(vcf_core::column_kind_names[i]), static_cast<ColumnKind>(i));
    }
    // Names must match exactly: case is not folded and spaces are not trimmed.
    for (const char* name : {"Phone", "PHONE", " phone", "phone ", "", "none", "e-mail"}) {
        EXPECT_EQ(column_kind_from_name(name), std::nullopt) << name;
    }
}

TEST(ColumnKindNames, SingleKeyObjectNeedsOneKindWithNull) {
    EXPECT_EQ(column_kind_from_single_key_object(json::parse(R"({"phone":null})")), ColumnKind::phone);
    // null is the only value accepted, and a second member spoils the object even if both names
    // are kinds. The bare string is refused by this helper, although a mapping may use it.
    for (const char* text : {R"({"phone":true})", R"({})", R"({"phone":null,"email":null})", R"({"Phone":null})",
                             R"("phone")", R"(null)"}) {
        EXPECT_EQ(column_kind_from_single_key_object(json::parse(text)), std::nullopt) << text;
    }
}

TEST(ColumnMappingFromJson, AcceptedMappings) {
    struct Case {
        const char* text;
        ColumnMapping expected;
    };
    // Two columns may share a kind, and index 300 passes because no table width is checked here.
    // For the repeated "1", json::parse keeps the last value, so the unknown "Phone" never reaches
    // the reader.
    const Case cases[] = {
        {R"({})", {}},
        {R"({"0":"first_name","7":"note","300":"email"})",
         {{0, ColumnKind::first_name}, {7, ColumnKind::note}, {300, ColumnKind::email}}},
        {R"({"0":{"phone":null}})", {{0, ColumnKind::phone}}},
        {R"({"10":"phone","2":"phone"})", {{2, ColumnKind::phone}, {10, ColumnKind::phone}}},
        {R"({"18446744073709551615":"organization"})", {{18446744073709551615ULL, ColumnKind::organization}}},
        {R"({"1":"Phone","1":"phone"})", {{1, ColumnKind::phone}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto mapping = column_mapping_from_json(json::parse(c.text));
        ASSERT_TRUE(mapping.has_value()) << mapping.error();
        EXPECT_EQ(*mapping, c.expected);
    }
}

TEST(ColumnMappingFromJson, WrittenOrderDoesNotMatter) {
    // nlohmann keeps members sorted by name, and as text "10" comes before "2"; the mapping has to
    // be ordered by number.
    const auto mapping = column_mapping_from_json(json::parse(R"({"10":"note","2":"phone"})"));
    ASSERT_TRUE(mapping.has_value());
    ASSERT_EQ(mapping->size(), 2u);
    EXPECT_EQ(mapping->begin()->first, 2u);
    EXPECT_EQ(mapping->rbegin()->first, 10u);
}

TEST(ColumnMappingFromJson, RefusedMemberNames) {
    constexpr const char* complaint =
        ": found a name that is not a column index, expected decimal digits without sign or leading zero, "
        "at most 18446744073709551615";
    // A lone 0 is a valid index but 00 and 01 are not, which leaves one spelling per column.
    // 18446744073709551616 is one above the 64-bit maximum, and a digit outside ASCII does not
    // count as a digit.
    for (const char* name : {"01", "00", "+1", "-1", "1.0", "1e1", " 1", "1 ", "", "a", "1a", "١",
                             "18446744073709551616", "99999999999999999999"}) {
        SCOPED_TRACE(name);
        json object = json::object();
        object[name] = "phone";
        const auto mapping = column_mapping_from_json(object);
        ASSERT_FALSE(mapping.has_value());
        // dump adds the quotes and any escapes, so the name 01 appears as "01" in the complaint.
        EXPECT_EQ(mapping.error(), "member " + json(name).dump() + complaint);
    }
}

TEST(ColumnMappingFromJson, RefusedMemberValues) {
    constexpr const char* expected =
        ", expected a column kind (first_name, last_name, full_name, phone, extension, email, organization or "
        "note), as a string or as the one member of an object with the value null";
    struct Case {
        const char* text;
        std::string found;
    };
    // An unknown name is quoted back with JSON escapes, while objects and arrays are described by
    // their size, with the singular for exactly 1.
    const Case cases[] = {
        {R"({"0":"Phone"})", "found the name \"Phone\""},
        {R"({"0":"ph\"one"})", "found the name \"ph\\\"one\""},
        {R"({"0":{"phone":true}})", "found an object of 1 member"},
        {R"({"0":{}})", "found an object of 0 members"},
        {R"({"0":{"phone":null,"email":null}})", "found an object of 2 members"},
        {R"({"0":null})", "found null"},
        {R"({"0":3})", "found the number 3"},
        {R"({"0":false})", "found false"},
        {R"({"0":["phone"]})", "found an array of 1 element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto mapping = column_mapping_from_json(json::parse(c.text));
        ASSERT_FALSE(mapping.has_value());
        EXPECT_EQ(mapping.error(), "member \"0\": " + c.found + expected);
    }
}

// No partial mapping comes back although "0" is fine, and the bad name "a" goes unreported because
// "1" fails first.
TEST(ColumnMappingFromJson, FirstRefusedMemberRefusesTheWhole) {
    // Members are visited in name order; "1" comes before "a".
    const auto mapping = column_mapping_from_json(json::parse(R"({"0":"phone","1":"fax","a":"email"})"));
    ASSERT_FALSE(mapping.has_value());
    EXPECT_TRUE(mapping.error().starts_with("member \"1\": found the name \"fax\"")) << mapping.error();
}

TEST(MappingArgument, RequiredAndOptionalForms) {
    struct Case {
        const char* body;
        bool required_ok;
        bool optional_ok;
        // No value means that no mapping was sent, which is not the same as the empty mapping that
        // {} gives. It is compared only when the optional reader succeeds.
        std::optional<ColumnMapping> optional_value;
    };
    // Absent and null are refused by the required reader alone; a wrong type or a bad member name
    // is refused by both.
    const Case cases[] = {
        {R"({})", false, true, std::nullopt},
        {R"({"mapping":null})", false, true, std::nullopt},
        {R"({"mapping":{}})", true, true, ColumnMapping{}},
        {R"({"mapping":{"3":"email"}})", true, true, ColumnMapping{{3, ColumnKind::email}}},
        {R"({"mapping":[]})", false, false, std::nullopt},
        {R"({"mapping":"0:phone"})", false, false, std::nullopt},
        {R"({"mapping":{"x":"email"}})", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const InvokeBody body = json::parse(c.body);
        const auto required = read_mapping_argument(body, "mapping");
        EXPECT_EQ(required.has_value(), c.required_ok);
        const auto optional = read_optional_mapping_argument(body, "mapping");
        ASSERT_EQ(optional.has_value(), c.optional_ok);
        if (optional) {
            EXPECT_EQ(*optional, c.optional_value);
        } else {
            EXPECT_EQ(optional.error().key, "mapping");
        }
    }
}

TEST(MappingArgument, ComplaintsOfTheArgumentItself) {
    const InvokeBody absent = json::parse(R"({})");
    EXPECT_EQ(read_mapping_argument(absent, "mapping").error().complaint,
              "missing, expected an object of column indices and column kinds");
    const InvokeBody null = json::parse(R"({"mapping":null})");
    EXPECT_EQ(read_mapping_argument(null, "mapping").error().complaint,
              "found null, expected an object of column indices and column kinds");
    // A raw body is an error even for the optional reader; it does not pass as a message without
    // the key.
    EXPECT_EQ(read_optional_mapping_argument(RawBody{"{"}, "mapping").error().complaint,
              "found a raw byte body, expected a JSON object");
}
