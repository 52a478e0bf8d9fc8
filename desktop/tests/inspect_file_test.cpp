// inspect_file on real files, through the dispatcher and the JSON writers.
#include "ipc/inspect_file.hpp"

#include <gtest/gtest.h>

#include "command_calls.hpp"
#include "test_files.hpp"

using nlohmann::json;
using namespace zelvo::ipc;
using zelvo::test::code_of;
using zelvo::test::spit;
using zelvo::test::TempDir;

namespace {

// A call without options sends them as null, so the plain calls below also cover that form of the
// argument.
zelvo::test::Answer inspect(const std::string& path, json options = nullptr) {
    return zelvo::test::invoke(default_command_ops(), "inspect_file", json{{"path", path}, {"options", options}});
}

// data_rows leaves out the header. Row 1 gets a phone ending in 1001; starting from 1000 keeps the
// phones equally long.
std::string csv_rows(std::size_t data_rows) {
    std::string csv = "Name;Phone;Email\r\n";
    for (std::size_t i = 1; i <= data_rows; ++i) {
        csv += "Person " + std::to_string(i) + ";+7916123" + std::to_string(1000 + i) + ";p" + std::to_string(i) +
               "@mail.example\r\n";
    }
    return csv;
}

// A header and rows with a note column, exactly `size` bytes long.
std::string csv_of_size(std::size_t size) {
    // The header takes 16 bytes, the row start 18 and the last line break 1, so size must be at
    // least 35; below that the unsigned subtraction for the last row wraps around.
    std::string csv = "Name;Phone;Note\n";
    const std::string row_start = "Anna;+79161234567;";
    while (csv.size() + 1000 + row_start.size() + 2000 < size) csv += row_start + std::string(1000, 'x') + "\n";
    // Once the loop has run, 2000 to 3018 bytes are left, so this last note gets 1981 to 2999
    // letters. csv.size() is read before the append.
    csv += row_start + std::string(size - csv.size() - row_start.size() - 1, 'y') + "\n";
    return csv;
}

// extra lands directly before END:VCARD, so the property lines in it must bring their own CRLF.
std::string vcard(std::string_view name, std::string_view extra = "") {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + std::string(name) + "\r\n" + std::string(extra) + "END:VCARD\r\n";
}

// One card padded with unknown properties to exactly `size` bytes.
std::string vcard_of_size(std::size_t size) {
    // 46 bytes for this name. The card returned at the end must use the same name, or the total is
    // off.
    const std::size_t frame = vcard("Anna").size();
    // Padding goes into lines of 1000 bytes: 6 for the property name and colon, 992 letters, 2 for
    // CRLF. A single long line could be refused, as the line of 10005 characters in Failures is.
    std::string padding;
    while (frame + padding.size() + 2 * 1000 < size) padding += "X-PAD:" + std::string(992, 'p') + "\r\n";
    // The 8 stands for the prefix of 6 and the CRLF. At most 2000 bytes are left here, so the line
    // holds at most 1992 letters.
    padding += "X-PAD:" + std::string(size - frame - padding.size() - 8, 'q') + "\r\n";
    return vcard("Anna", padding);
}

}  // namespace

TEST(InspectFile, CsvWithHeaderRow) {
    TempDir dir;
    spit(dir / "list.csv", csv_rows(3));
    const auto answer = inspect(dir / "list.csv");
    // answer is const, and reading an absent member of a const json is undefined behaviour, so a
    // refused command has to end the test here.
    ASSERT_TRUE(answer.resolved) << answer.value;
    EXPECT_EQ(answer.value["file_name"], "list.csv");
    EXPECT_EQ(answer.value["direction"], "spreadsheet_to_vcf");
    EXPECT_EQ(answer.value["suggested_name"], "list.vcf");
    EXPECT_EQ(answer.value["size_exceeds_advisory"], false);
    // The part that does not belong to the direction is null, not absent.
    EXPECT_TRUE(answer.value["vcf"].is_null());
    const json& sheet = answer.value["spreadsheet"];
    EXPECT_EQ(sheet["has_header"], true);
    EXPECT_EQ(sheet["sheet"], 0);
    EXPECT_EQ(sheet["sheets"], json::array());
    EXPECT_EQ(sheet["headers"], (json{"Name", "Phone", "Email"}));
    EXPECT_EQ(sheet["total_rows"], 3);
    ASSERT_EQ(sheet["preview_rows"].size(), 3u);
    EXPECT_EQ(sheet["preview_rows"][0], (json{"Person 1", "+79161231001", "p1@mail.example"}));
    // Keys are zero-based column indices as text, since JSON member names are strings. Pairs that
    // start with a string make nlohmann build an object, while the plain list of strings for the
    // headers becomes an array.
    EXPECT_EQ(sheet["guessed_mapping"], (json{{"0", "full_name"}, {"1", "phone"}, {"2", "email"}}));
}

TEST(InspectFile, CsvWithoutHeaderRowGetsLettersAndTheContentMapping) {
    TempDir dir;
    spit(dir / "plain.CSV", "Anna;+7 912 345-67-89;anna@host.example\nBoris;+7 912 345-67-80\n");
    const auto answer = inspect(dir / "plain.CSV");
    ASSERT_TRUE(answer.resolved) << answer.value;
    const json& sheet = answer.value["spreadsheet"];
    // No options were sent, so this is worked out from the rows; the first one already holds a
    // phone number.
    EXPECT_EQ(sheet["has_header"], false);
    EXPECT_EQ(sheet["headers"], (json{"A", "B", "C"}));
    EXPECT_EQ(sheet["total_rows"], 2);
    EXPECT_EQ(sheet["preview_rows"][1], (json{"Boris", "+7 912 345-67-80"}));
    EXPECT_EQ(sheet["guessed_mapping"], (json{{"0", "full_name"}, {"1", "phone"}, {"2", "email"}}));
}

TEST(InspectFile, PreviewRowsAndCells) {
    TempDir dir;
    spit(dir / "twenty.csv", csv_rows(20));
    const std::string long_text(300, 'z');
    spit(dir / "long.csv", "Name;" + long_text + "\n" + long_text + ";x;extra;more\nshort\n");

    const auto twenty = inspect(dir / "twenty.csv");
    ASSERT_TRUE(twenty.resolved) << twenty.value;
    // The preview stops at 8 rows, while total_rows counts all 20.
    EXPECT_EQ(twenty.value["spreadsheet"]["preview_rows"].size(), 8u);
    EXPECT_EQ(twenty.value["spreadsheet"]["preview_rows"][7][0], "Person 8");
    EXPECT_EQ(twenty.value["spreadsheet"]["total_rows"], 20);

    // The header row is filled up to the width with letters; previews are
    // cut to the header count, never filled.
    const auto cut = inspect(dir / "long.csv", {{"has_header", true}});
    ASSERT_TRUE(cut.resolved) << cut.value;
    const json& sheet = cut.value["spreadsheet"];
    // The header row has 2 cells and the first data row 4, so the width is 4 and the last two
    // columns get C and D. The 300 letters are cut to 255.
    EXPECT_EQ(sheet["headers"], (json{"Name", std::string(255, 'z'), "C", "D"}));
    EXPECT_EQ(sheet["preview_rows"], (json{{std::string(255, 'z'), "x", "extra", "more"}, {"short"}}));
}

TEST(InspectFile, PreviewCellsAreCleanedAndCut) {
    // Outer spaces and the carriage return go, the control character 0x01 stays. The second
    // argument is an upper limit on cells: 2 drops "c", while 5 gives just the 3 cells there are.
    const vcf_core::Row row{" a\r\x01 ", "b", "c"};
    EXPECT_EQ(preview_row_cells(row, 2), (std::vector<std::string>{"a\x01", "b"}));
    EXPECT_EQ(preview_row_cells(row, 5).size(), 3u);
    EXPECT_TRUE(collect_preview_rows({}, 3).empty());
}

TEST(InspectFile, CsvRepeatsTheSheetAskedFor) {
    TempDir dir;
    spit(dir / "list.csv", csv_rows(1));
    // 2u makes an unsigned JSON number, the kind that parsed digits have; a plain 2 would be
    // stored as signed.
    const auto answer = inspect(dir / "list.csv", {{"sheet", 2u}});
    ASSERT_TRUE(answer.resolved) << answer.value;
    // For a CSV the index is handed back although there is no such sheet. A workbook refuses an
    // index past its last sheet.
    EXPECT_EQ(answer.value["spreadsheet"]["sheet"], 2);
    EXPECT_EQ(answer.value["spreadsheet"]["sheets"], json::array());
}

TEST(InspectFile, VcardInput) {
    TempDir dir;
    std::string twelve;
    // i % 10 keeps the phones equally long. Cards 1 and 11 share a phone, as do 2 and 12, and the
    // total of 12 shows that they are not merged.
    for (int i = 1; i <= 12; ++i)
        twelve += vcard("Card " + std::to_string(i), "TEL:+7916123450" + std::to_string(i % 10) + "\r\nORG:Firm\r\n");
    spit(dir / "phone.vcf", twelve);
    spit(dir / ".vcf", vcard("Anna"));
    // Without an extension the content has to decide, even with a line of text before the first
    // card. Failures has the same name with plain text, which is refused.
    spit(dir / "contacts", "note\r\n" + vcard("Anna"));

    const auto answer = inspect(dir / "phone.vcf", {{"sheet", 3u}});
    ASSERT_TRUE(answer.resolved) << answer.value;
    EXPECT_EQ(answer.value["direction"], "vcf_to_xlsx");
    EXPECT_EQ(answer.value["suggested_name"], "phone.xlsx");
    EXPECT_TRUE(answer.value["spreadsheet"].is_null());
    const json& vcf = answer.value["vcf"];
    EXPECT_EQ(vcf["total"], 12);
    ASSERT_EQ(vcf["preview_contacts"].size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(vcf["preview_contacts"][i]["row_number"], i + 1);
    // A property the card lacks comes out as an empty string, not as null.
    EXPECT_EQ(vcf["preview_contacts"][0], (json{{"row_number", 1},
                                                {"name", "Card 1"},
                                                {"phone", "+79161234501"},
                                                {"email", ""},
                                                {"organization", "Firm"}}));

    // The leading dot belongs to the name here, so no extension is stripped and .xlsx is appended.
    EXPECT_EQ(inspect(dir / ".vcf").value["suggested_name"], ".vcf.xlsx");
    const auto bare = inspect(dir / "contacts");
    ASSERT_TRUE(bare.resolved) << bare.value;
    EXPECT_EQ(bare.value["suggested_name"], "contacts.xlsx");
}

// Each limit is tried with a file of exactly that size and one a byte larger. The flag is only
// advice: the larger files are still read and resolved.
TEST(InspectFile, SizeAdvisoryAboveTheLimitOnly) {
    struct Case {
        const char* name;
        std::string bytes;
        bool exceeds;
    };
    const Case cases[] = {
        {"at.csv", csv_of_size(table_size_advisory), false},
        {"over.csv", csv_of_size(table_size_advisory + 1), true},
        {"at.vcf", vcard_of_size(vcf_size_advisory), false},
        {"over.vcf", vcard_of_size(vcf_size_advisory + 1), true},
        {"small.vcf", vcard("Anna"), false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spit(dir / c.name, c.bytes);
        ASSERT_EQ(std::filesystem::file_size(dir / c.name), c.bytes.size());
        const auto answer = inspect(dir / c.name);
        ASSERT_TRUE(answer.resolved) << answer.value.dump().substr(0, 300);
        EXPECT_EQ(answer.value["size_exceeds_advisory"], c.exceeds);
    }
    // The loop compares the file on disk with the built string only; these two checks tie the
    // built string to the limit.
    EXPECT_EQ(csv_of_size(table_size_advisory).size(), table_size_advisory);
    EXPECT_EQ(vcard_of_size(vcf_size_advisory).size(), vcf_size_advisory);
}

TEST(InspectFile, Failures) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.csv");
    // An organization and a note do not make a contact when name, phone and email are all missing.
    spit(dir / "empty.vcf", vcard("", "NOTE:only a note\r\nORG:Firm\r\n"));
    spit(dir / "notes.txt", "just text\n");
    spit(dir / "contacts", "just text\n");
    spit(dir / "blank.csv", "\n\n");
    std::string wide = "Name";
    // With the first cell this makes 257 columns, one over the maximum.
    for (int i = 0; i < 256; ++i) wide += ";x";
    spit(dir / "wide.csv", wide + "\n");
    std::string many = "Name;Phone\n";
    for (int i = 0; i < 10001; ++i) many += "A;+7916" + std::to_string(1000000 + i) + "\n";
    spit(dir / "many.csv", many);
    spit(dir / "long.vcf", vcard("Anna", "NOTE:" + std::string(10'000, 'n') + "\r\n"));
    std::string crowd;
    // The bound is inclusive: P0 to P10000 are 10001 cards.
    for (int i = 0; i <= 10'000; ++i) crowd += vcard("P" + std::to_string(i));
    spit(dir / "crowd.vcf", crowd);
    // Begins with the ZIP signature of a real xlsx, but no archive follows, and the refusal is
    // excel_read, not unsupported_format.
    spit(dir / "broken.xlsx", "PK\x03\x04 not really a workbook");

    struct Case {
        std::string path;
        std::string code;
        std::string message;  // empty: not checked
    };
    // Error numbers 2 and 21 with these texts are the Linux forms of ENOENT and EISDIR, so the
    // first two messages depend on the platform.
    const Case cases[] = {
        {dir / "missing.csv", "io", "No such file or directory (os error 2)"},
        {dir / "folder.csv", "io", "Is a directory (os error 21)"},
        {"", "io", ""},
        {dir / "empty.vcf", "empty_result", "conversion produced an empty result"},
        {dir / "notes.txt", "unsupported_format", ""},
        {dir / "contacts", "unsupported_format", ""},
        {dir / "blank.csv", "empty_result", ""},
        {dir / "wide.csv", "invalid_input", "invalid input: too many columns (maximum 256)"},
        {dir / "many.csv", "too_many_rows", ""},
        {dir / "long.vcf", "vcf_line_too_long", ""},
        {dir / "crowd.vcf", "too_many_contacts", ""},
        {dir / "broken.xlsx", "excel_read", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto answer = inspect(c.path);
        ASSERT_FALSE(answer.resolved);
        EXPECT_EQ(code_of(answer), c.code) << answer.value;
        if (!c.message.empty()) {
            EXPECT_EQ(answer.value["message"], c.message);
        }
    }
}

TEST(InspectFile, WorkbookSheetsAndTheSheetAskedFor) {
    // ZELVO_TEST_DIR must be a string literal, because it is joined to the path by literal
    // concatenation.
    const std::string book = ZELVO_TEST_DIR "/fixtures/two_sheets.xlsx";
    const auto first = inspect(book);
    ASSERT_TRUE(first.resolved) << first.value;
    const json& people = first.value["spreadsheet"];
    EXPECT_EQ(first.value["file_name"], "two_sheets.xlsx");
    EXPECT_EQ(first.value["suggested_name"], "two_sheets.vcf");
    EXPECT_EQ(people["sheets"], (json{"People", "Plain"}));
    EXPECT_EQ(people["sheet"], 0);
    EXPECT_EQ(people["has_header"], true);
    EXPECT_EQ(people["headers"], (json{"Name", "Phone", "Email"}));
    EXPECT_EQ(people["total_rows"], 3);
    EXPECT_EQ(people["preview_rows"][2][0], "Clara Holm");

    // A null has_header asks for the guess, just like leaving it out; this sheet is found to have
    // no header.
    const auto second = inspect(book, json::parse(R"({"sheet":1,"has_header":null})"));
    ASSERT_TRUE(second.resolved) << second.value;
    const json& plain = second.value["spreadsheet"];
    EXPECT_EQ(plain["sheet"], 1);
    EXPECT_EQ(plain["has_header"], false);
    EXPECT_EQ(plain["headers"], (json{"A", "B", "C"}));
    EXPECT_EQ(plain["total_rows"], 2);
    EXPECT_EQ(plain["guessed_mapping"], (json{{"0", "full_name"}, {"1", "phone"}, {"2", "email"}}));

    // The sheets are 0 and 1, so 2 is the first index past the end.
    const auto missing = inspect(book, json::parse(R"({"sheet":2})"));
    EXPECT_EQ(code_of(missing), "invalid_input");
    EXPECT_EQ(missing.value["message"], "invalid input: sheet does not exist");
}
