// analyze_file on real files: row numbers are positions in the file.
#include "ipc/analyze_file.hpp"

#include <gtest/gtest.h>

#include "command_calls.hpp"
#include "test_files.hpp"

using nlohmann::json;
using namespace zelvo::ipc;
using zelvo::test::code_of;
using zelvo::test::spit;
using zelvo::test::TempDir;

namespace {

// Maps zero-based column numbers, written as strings, to contact fields.
const json name_phone_email = {{"0", "full_name"}, {"1", "phone"}, {"2", "email"}};

// Goes through the command dispatcher like a call from the page, so argument reading and the JSON
// form of the answer are tested too. Without options the key is sent as null.
zelvo::test::Answer analyze(const std::string& path, json mapping, json options = nullptr) {
    return zelvo::test::invoke(default_command_ops(), "analyze_file",
                               json{{"path", path}, {"mapping", mapping}, {"options", options}});
}

// File lines: 1 header, 2 a name without channel, 3 and 5 one phone.
constexpr const char* people_csv =
    "Name,Phone,Email\n"
    "Alice,,\n"
    "Bob,+79161234567,bob@mail.example\n"
    "Carol,+79160000001,\n"
    "Dan,+79161234567,\n";

// The rows of the first warning of this kind, or null if there is none. A warning without example
// rows gives an empty array, so the two cases can be told apart.
json warning_rows(const json& analysis, std::string_view kind) {
    for (const json& warning : analysis["warnings"]) {
        if (warning["kind"] == kind) return warning["example_rows"];
    }
    return nullptr;
}

}  // namespace

TEST(AnalyzeFile, RowNumbersAreFilePositionsWithAndWithoutHeader) {
    TempDir dir;
    spit(dir / "people.csv", people_csv);

    const auto with_header = analyze(dir / "people.csv", name_phone_email);
    ASSERT_TRUE(with_header.resolved) << with_header.value;
    const json& analysis = with_header.value["analysis"];
    EXPECT_EQ(analysis["total_data_rows"], 4);
    // With braces this is the array [2], not the number 2.
    EXPECT_EQ(warning_rows(analysis, "missing_channel"), json{2});
    EXPECT_EQ(analysis["preview"][0]["row_number"], 2);
    const json& groups = with_header.value["duplicates"]["groups"];
    ASSERT_EQ(groups.size(), 1u);
    // Bob and Dan, who share a phone number.
    EXPECT_EQ(groups[0]["rows"], (json{3, 5}));
    EXPECT_EQ(groups[0]["contacts"][0]["row_number"], 3);
    EXPECT_EQ(groups[0]["contacts"][1]["row_number"], 5);

    // The header line becomes data row 1; every other line keeps its number.
    const auto without = analyze(dir / "people.csv", name_phone_email, {{"has_header", false}});
    ASSERT_TRUE(without.resolved) << without.value;
    const json& plain = without.value["analysis"];
    EXPECT_EQ(plain["total_data_rows"], 5);
    EXPECT_EQ(plain["preview"][0]["row_number"], 1);
    EXPECT_EQ(plain["preview"][0]["name"], "Name");
    EXPECT_EQ(plain["preview"][1]["row_number"], 2);
    const json missing = warning_rows(plain, "missing_channel");
    ASSERT_TRUE(missing.is_array());
    EXPECT_TRUE(std::find(missing.begin(), missing.end(), json(2)) != missing.end()) << missing;
    EXPECT_EQ(without.value["duplicates"]["groups"][0]["rows"], (json{3, 5}));
    EXPECT_EQ(without.value["duplicates"]["groups"][0]["contacts"][1]["row_number"], 5);
}

TEST(AnalyzeFile, LoweringTouchesRowNumbersOnly) {
    AnalyzeResponse response;
    // Filled by hand, with no file behind it. The totals and counts are numbers too, but they are
    // not row numbers and must come through unchanged.
    response.analysis = {10,
                         7,
                         {{2, "A", "1", "", ""}},
                         {{vcf_core::WarningKind::missing_name, vcf_core::Severity::info, 3, {2, 4, 9}}}};
    response.duplicates.groups = {
        {vcf_core::MatchReason::phone, "+7916", {3, 5}, {{3, "B", "", "", ""}, {5, "C", "", "", ""}}}};
    response.duplicates.total_groups = 4;
    response.duplicates.total_duplicate_rows = 6;
    response.duplicates.exact_repeats = 2;
    response.duplicates.limited = true;

    // Copied before the call, then each row number is lowered by one by hand: preview rows,
    // warning examples, group rows and the contacts in a group. Comparing whole responses also
    // catches a change to any other field.
    AnalyzeResponse expected = response;
    expected.analysis.preview[0].row_number = 1;
    expected.analysis.warnings[0].example_rows = {1, 3, 8};
    expected.duplicates.groups[0].rows = {2, 4};
    expected.duplicates.groups[0].contacts[0].row_number = 2;
    expected.duplicates.groups[0].contacts[1].row_number = 4;

    lower_row_numbers(response);
    EXPECT_EQ(response, expected);
}

TEST(AnalyzeFile, EmptyMappingGivesTheMappingWarnings) {
    TempDir dir;
    spit(dir / "people.csv", people_csv);
    const auto answer = analyze(dir / "people.csv", json::object());
    ASSERT_TRUE(answer.resolved) << answer.value;
    // An empty array, not null: the warning is present but names no rows, because it concerns the
    // mapping as a whole.
    EXPECT_EQ(warning_rows(answer.value["analysis"], "no_channel_mapping"), json::array());
    EXPECT_EQ(warning_rows(answer.value["analysis"], "no_name_mapping"), json::array());
    // With no phone or email column mapped there is nothing to match rows by.
    EXPECT_EQ(answer.value["duplicates"]["groups"], json::array());
}

TEST(AnalyzeFile, Failures) {
    TempDir dir;
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nEND:VCARD\r\n";
    spit(dir / "phone.vcf", card);
    // No extension here, so that it is refused as a vCard must come from its content.
    spit(dir / "contacts", card);
    spit(dir / "notes.txt", "text\n");
    spit(dir / "card.csv", card);  // a table by its extension, whatever it holds
    // A directory with a table's extension gets past the format check and fails when it is read.
    std::filesystem::create_directory(dir / "folder.csv");

    struct Case {
        std::string path;
        std::string code;
        std::string message;
    };
    // The io messages are the bare system texts, without the "I/O error: " that to_command_error
    // puts before a core error.
    const Case cases[] = {
        {dir / "phone.vcf", "invalid_input", "analysis applies to spreadsheet inputs only"},
        {dir / "contacts", "invalid_input", "analysis applies to spreadsheet inputs only"},
        {dir / "notes.txt", "unsupported_format", "unsupported format: txt"},
        {dir / "missing.csv", "io", "No such file or directory (os error 2)"},
        {dir / "folder.csv", "io", "Is a directory (os error 21)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto answer = analyze(c.path, name_phone_email);
        ASSERT_FALSE(answer.resolved);
        EXPECT_EQ(code_of(answer), c.code) << answer.value;
        EXPECT_EQ(answer.value["message"], c.message);
    }
    // The same card bytes that are refused above are accepted under the name .csv. Only the
    // success is checked, not what the analysis makes of them.
    EXPECT_TRUE(analyze(dir / "card.csv", name_phone_email).resolved);
}
