/*
 * Compares the JSON text of the save, inspect and analyze responses with exact strings, so key
 * order, the absence of spaces and the use of null are fixed along with the values. String and
 * number rules are tried first through the small save result, and the larger records then build on
 * them. The last test instead parses the output back to check enumeration names. Adding, renaming
 * or moving a field in a serializer means changing the expected text here.
 */
#include "ipc/record_json.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace std::string_literals;
using vcf_core::ColumnKind;
using vcf_core::ContactPreview;
using zelvo::ipc::Direction;
using zelvo::ipc::InspectResponse;
using zelvo::ipc::SaveResult;
using zelvo::ipc::serialize_analyze_response;
using zelvo::ipc::serialize_inspect_response;
using zelvo::ipc::serialize_save_result;

TEST(RecordJson, StringEscaping) {
    struct Case {
        // A std::string and not a C string, because one case holds a zero byte, at which a C
        // string would end.
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"", R"("")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\Users\\a", R"("C:\\Users\\a")"},
        {"/tmp/a/b", R"("/tmp/a/b")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {"\x01\x1f\x0b"s + '\0', R"("\u0001\u001f\u000b\u0000")"},
        {"del\x7f", "\"del\x7f\""},
        {"Иван Петров", "\"Иван Петров\""},
        {"emoji 😀 · ext.", "\"emoji 😀 · ext.\""},
        {"\"\\\n", R"("\"\\\n")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // The saved path carries the text under test, and `written` includes its own quotes, so it
        // is spliced in without adding any.
        EXPECT_EQ(serialize_save_result({c.text, 0}), R"({"saved_path":)" + c.written + R"(,"contact_count":0})");
    }
}

TEST(RecordJson, SaveResultFieldsAndNumbers) {
    // This is 2^64 - 1, the largest unsigned 64-bit value. Passing through a signed integer or a
    // double on the way out would change the digits.
    EXPECT_EQ(serialize_save_result({"out.vcf", 18446744073709551615ULL}),
              R"({"saved_path":"out.vcf","contact_count":18446744073709551615})");
    // The text is just 36 characters long, so a capacity of 128 shows that room was reserved
    // before writing.
    EXPECT_GE(serialize_save_result({"a", 1}).capacity(), 128u);
}

// The guessed mapping lists column 2 before column 0 but is written with "0" first. Column numbers
// become strings, since JSON keys must be, and the empty second row stays in place as [].
TEST(RecordJson, SpreadsheetInspection) {
    InspectResponse response;
    response.file_name = "Контакты.csv";
    response.direction = Direction::spreadsheet_to_vcf;
    response.suggested_name = "Контакты.vcf";
    response.size_exceeds_advisory = false;
    // Filling one of the two inspections leaves the other unset, and the unset one is written as
    // null instead of being left out.
    response.spreadsheet = zelvo::ipc::SpreadsheetInspection{
        .has_header = true,
        .sheet = 0,
        .sheets = {},
        .headers = {"Имя", "Tel \"mobile\"", "a\\b"},
        .preview_rows = {{"Анна", "+7 912"}, {}},
        .total_rows = 2,
        .guessed_mapping = {{2, ColumnKind::email}, {0, ColumnKind::full_name}},
    };
    EXPECT_EQ(serialize_inspect_response(response),
              R"({"file_name":"Контакты.csv","direction":"spreadsheet_to_vcf","suggested_name":"Контакты.vcf",)"
              R"("size_exceeds_advisory":false,"spreadsheet":{"has_header":true,"sheet":0,"sheets":[],)"
              R"("headers":["Имя","Tel \"mobile\"","a\\b"],"preview_rows":[["Анна","+7 912"],[]],"total_rows":2,)"
              R"("guessed_mapping":{"0":"full_name","2":"email"}},"vcf":null})");
}

// Empty lists become [] and an empty mapping {}, never null, so a reader can loop over them
// without a check. The direction is not set here, so the expected text also fixes its default,
// spreadsheet_to_vcf.
TEST(RecordJson, EmptySpreadsheetPartsAreEmptyContainers) {
    InspectResponse response;
    response.file_name = "book.xlsx";
    response.suggested_name = "book.vcf";
    zelvo::ipc::SpreadsheetInspection inspection;
    inspection.sheet = 1;
    inspection.sheets = {"One", "Two"};
    response.spreadsheet = inspection;
    EXPECT_EQ(serialize_inspect_response(response),
              R"({"file_name":"book.xlsx","direction":"spreadsheet_to_vcf","suggested_name":"book.vcf",)"
              R"("size_exceeds_advisory":false,"spreadsheet":{"has_header":false,"sheet":1,"sheets":["One","Two"],)"
              R"("headers":[],"preview_rows":[],"total_rows":0,"guessed_mapping":{}},"vcf":null})");
}

// The mirror case: `vcf` is filled and `spreadsheet` is null. The contact's missing email stays as
// an empty string.
TEST(RecordJson, VcfInspection) {
    InspectResponse response;
    response.file_name = "a.vcf";
    response.direction = Direction::vcf_to_xlsx;
    response.suggested_name = "a.xlsx";
    response.size_exceeds_advisory = true;
    response.vcf = zelvo::ipc::VcfInspection{
        .total = 12,
        .preview_contacts = {{1, "Anna", "+7 999 123-45-67 ext. 12 · 555 12 34", "", "ACME"}},
    };
    EXPECT_EQ(serialize_inspect_response(response),
              R"({"file_name":"a.vcf","direction":"vcf_to_xlsx","suggested_name":"a.xlsx",)"
              R"("size_exceeds_advisory":true,"spreadsheet":null,"vcf":{"total":12,"preview_contacts":[)"
              R"({"row_number":1,"name":"Anna","phone":"+7 999 123-45-67 ext. 12 · 555 12 34","email":"",)"
              R"("organization":"ACME"}]}})");
}

TEST(RecordJson, AnalyzeResponseWithEverything) {
    // The values go by position: row number, name, phone, email, organization. Both contacts are
    // used twice, in the preview and in the duplicate group, and must be written alike in both
    // places.
    const ContactPreview anna{2, "Anna", "+7 912", "a@x.org", ""};
    const ContactPreview bob{5, "Bob", "+7 912", "", "B&Co"};
    zelvo::ipc::AnalyzeResponse response;
    // The counts are not tied to the lists. A warning with count 0 is still written, and one with
    // count 8 may have no example rows.
    response.analysis = {
        .total_data_rows = 10,
        .contacts_found = 2,
        .preview = {anna, bob},
        .warnings =
            {
                {vcf_core::WarningKind::no_name_mapping, vcf_core::Severity::warning, 0, {}},
                {vcf_core::WarningKind::missing_channel, vcf_core::Severity::warning, 3, {3, 4, 6}},
                {vcf_core::WarningKind::empty_after_mapping, vcf_core::Severity::info, 8, {}},
            },
    };
    // One group is listed while total_groups is 21: the serializer copies the totals and must not
    // work them out from the list.
    response.duplicates = {
        .groups = {{vcf_core::MatchReason::name_phone, "Anna / +7 912", {2, 5}, {anna, bob}}},
        .limited = true,
        .total_groups = 21,
        .total_duplicate_rows = 42,
        .exact_repeats = 1,
    };
    EXPECT_EQ(serialize_analyze_response(response),
              R"({"analysis":{"total_data_rows":10,"contacts_found":2,"preview":[)"
              R"({"row_number":2,"name":"Anna","phone":"+7 912","email":"a@x.org","organization":""},)"
              R"({"row_number":5,"name":"Bob","phone":"+7 912","email":"","organization":"B&Co"}],)"
              R"("warnings":[{"kind":"no_name_mapping","severity":"warning","count":0,"example_rows":[]},)"
              R"({"kind":"missing_channel","severity":"warning","count":3,"example_rows":[3,4,6]},)"
              R"({"kind":"empty_after_mapping","severity":"info","count":8,"example_rows":[]}]},)"
              R"("duplicates":{"groups":[{"reason":"name_phone","value":"Anna / +7 912","rows":[2,5],"contacts":[)"
              R"({"row_number":2,"name":"Anna","phone":"+7 912","email":"a@x.org","organization":""},)"
              R"({"row_number":5,"name":"Bob","phone":"+7 912","email":"","organization":"B&Co"}]}],)"
              R"("limited":true,"total_groups":21,"total_duplicate_rows":42,"exact_repeats":1}})");
}

// A response with nothing set still writes each key, with zeros, false and empty arrays.
TEST(RecordJson, EmptyAnalysisIsEmptyArraysAndFalse) {
    EXPECT_EQ(serialize_analyze_response({}),
              R"({"analysis":{"total_data_rows":0,"contacts_found":0,"preview":[],"warnings":[]},)"
              R"("duplicates":{"groups":[],"limited":false,"total_groups":0,"total_duplicate_rows":0,)"
              R"("exact_repeats":0}})");
}

TEST(RecordJson, EveryEnumerationName) {
    // Each name written once through a warning, reading back what was written.
    for (std::size_t k = 0; k < vcf_core::warning_kind_names.size(); ++k) {
        // The cast relies on the enumeration counting from 0 in the order of the names table. A
        // name out of place there would show up as a wrong kind in the output.
        const auto kind = static_cast<vcf_core::WarningKind>(k);
        zelvo::ipc::AnalyzeResponse response;
        response.analysis.warnings.push_back({kind, vcf_core::severity_of(kind), 1, {}});
        // Parsing also proves that the output is well-formed JSON, which comparing text alone does
        // not.
        const auto parsed = nlohmann::json::parse(serialize_analyze_response(response));
        const auto& warning = parsed["analysis"]["warnings"][0];
        EXPECT_EQ(warning["kind"], vcf_core::warning_kind_names[k]);
        // The expected severity is spelled out here and not taken from severity_of, so a change in
        // that function is noticed. A new kind is expected to be "warning" unless it is added to
        // this choice.
        const char* severity = kind == vcf_core::WarningKind::no_channel_mapping ? "danger"
                               : (kind == vcf_core::WarningKind::missing_name ||
                                  kind == vcf_core::WarningKind::empty_after_mapping)
                                   ? "info"
                                   : "warning";
        EXPECT_EQ(warning["severity"], severity);
    }
    // The order matters as well as the spelling, so inserting a reason in the middle fails here.
    EXPECT_EQ(vcf_core::match_reason_names,
              (std::array<std::string_view, 4>{"phone", "email", "name_phone", "name_email"}));
}
