/*
 * Checks how rows become a table: column letters, the guess of a mapping from cell contents, the
 * choice between header and data, and the limits on rows and columns. CSV text goes through
 * read_csv_table, while rows already read go to assemble_table with their sheet names and a row
 * limit. In both, row 0 of a table with content is its header: either the first row read or a row
 * of column letters put in front. Expected row counts therefore include that row. The options
 * detect, header_on and header_off say whether the header is guessed or set by the caller.
 */
#include "table/table_assembly.hpp"

#include <gtest/gtest.h>

#include <random>

#include "table/csv_table.hpp"
#include "table_test_support.hpp"
#include "vcf_core/table.hpp"

using namespace vcf_core;
using namespace table_test;

namespace {

// A failed read is recorded without ending the test, and an empty table is returned so that the
// caller's comparisons have something to read.
Table csv_ok(std::string_view text, const TableOptions& options = detect) {
    auto table = read_csv_table(text, options);
    EXPECT_TRUE(table.has_value()) << text << ": " << (table ? "" : table.error().message());
    return table ? *table : Table{};
}

// Each record ends its line, so text appended after the last one starts a new row. A record may
// hold line breaks itself, as in the case with blank lines between.
std::string records(std::size_t count, std::string_view record = "Anna;123") {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out.append(record).append("\r\n");
    return out;
}

// Gives one cell more than it has semicolons: 3 makes x;x;x. There is no line end.
std::string wide_record(std::size_t cells) {
    std::string out = "x";
    for (std::size_t i = 1; i < cells; ++i) out.append(";x");
    return out;
}

}  // namespace

TEST(ColumnLetters, BijectiveBase26) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}, {255, "IV"}, {701, "ZZ"}, {702, "AAA"},
    };
    for (const auto& [index, letters] : cases) EXPECT_EQ(column_letters(index), letters) << index;
    // The range form leaves out its end. A start beyond the end gives an empty row, where an
    // unsigned count of 5 - 6 would wrap round.
    EXPECT_EQ(column_letters(0, 3), (Row{"A", "B", "C"}));
    EXPECT_EQ(column_letters(26, 28), (Row{"AA", "AB"}));
    EXPECT_EQ(column_letters(5, 5), Row{});
    EXPECT_EQ(column_letters(6, 5), Row{});
}

TEST(ContentMapping, RowZeroCells) {
    struct Case {
        Row row;
        ColumnMapping mapping;
    };
    // A name alone maps nothing; a phone or an e-mail has to be there too. Five digits are too few
    // for a phone, and a letter among the digits rules one out, while dates with eight digits
    // pass. The first cell that can be a name is taken: with 42, Анна and Boris in a row it is
    // Анна.
    const Case cases[] = {
        {{"Anna", "+7 912 345-67-89", "anna@host.example"}, {{0, K::full_name}, {1, K::phone}, {2, K::email}}},
        {{"Anna", "Berlin"}, {}},
        {{"12345", "Anna"}, {}},
        {{"Phone", "anna@host.example"}, {{0, K::full_name}, {1, K::email}}},
        {{"2024-01-01", "12.03.2024", "123456.78"}, {{0, K::phone}, {1, K::phone}, {2, K::phone}}},
        {{"", "42", "Анна", "Boris",
          "(495)\xC2\xA0"
          "123 4567"},
         {{2, K::full_name}, {4, K::phone}}},
        {{"#1", "123456", "Anna"}, {{1, K::phone}, {2, K::full_name}}},  // a cell without a letter is no name
        {{"123456x"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(content_mapping(c.row), c.mapping) << c.row[0];
}

TEST(ReadCsvTable, HeaderDecision) {
    struct Case {
        const char* what;
        const char* text;
        TableOptions options;
        Rows rows;
        ColumnMapping mapping;
        bool has_header;
    };
    // Cells missing from a short header get the letter of their position, while empty cells that
    // were read stay empty: a header of three cells over a row of four gains just D. Data rows are
    // never filled up. Under header_on an address in row 0 does not turn it into data, and under
    // header_off the labels Name and Phone are data and map nothing.
    const Case cases[] = {
        {"header row",
         "Name;Phone;Email\nAnna;123456;a@b.example",
         detect,
         {{"Name", "Phone", "Email"}, {"Anna", "123456", "a@b.example"}},
         {{0, K::full_name}, {1, K::phone}, {2, K::email}},
         true},
        {"headerless: letters row in front",
         "Anna;+7 912 345-67-89;anna@host.example",
         detect,
         {{"A", "B", "C"}, {"Anna", "+7 912 345-67-89", "anna@host.example"}},
         {{0, K::full_name}, {1, K::phone}, {2, K::email}},
         false},
        {"no mapping at all", "Anna;Berlin", detect, {{"A", "B"}, {"Anna", "Berlin"}}, {}, false},
        {"e-mail in row 0 makes it data",
         "Phone;anna@host.example",
         detect,
         {{"A", "B"}, {"Phone", "anna@host.example"}},
         {{0, K::full_name}, {1, K::email}},
         false},
        {"caller says header",
         "Phone;anna@host.example",
         header_on,
         {{"Phone", "anna@host.example"}},
         {{0, K::phone}},
         true},
        {"caller says no header", "Name;Phone", header_off, {{"A", "B"}, {"Name", "Phone"}}, {}, false},
        {"short header filled up",
         "Name;Phone\nAnna;123;x",
         detect,
         {{"Name", "Phone", "C"}, {"Anna", "123", "x"}},
         {{0, K::full_name}, {1, K::phone}},
         true},
        {"empty header cells kept",
         "Name;;\nAnna;1;2;3",
         detect,
         {{"Name", "", "", "D"}, {"Anna", "1", "2", "3"}},
         {{0, K::full_name}},
         true},
        {"short data rows kept as read",
         "Name;Phone;Email\nAnna\n",
         detect,
         {{"Name", "Phone", "Email"}, {"Anna"}},
         {{0, K::full_name}, {1, K::phone}, {2, K::email}},
         true},
    };
    for (const Case& c : cases) {
        const Table t = csv_ok(c.text, c.options);
        EXPECT_EQ(t.rows, c.rows) << c.what;
        EXPECT_EQ(t.guessed_mapping, c.mapping) << c.what;
        EXPECT_EQ(t.has_header, c.has_header) << c.what;
        EXPECT_TRUE(t.sheets.empty()) << c.what;
    }
}

TEST(ReadCsvTable, FailuresInOrder) {
    struct Case {
        const char* what;
        std::string text;
        TableOptions options;
        std::optional<CoreError> error;  // none: read
        // Counts row 0 as well, and is not looked at when an error is expected.
        std::size_t rows = 0;
    };
    const std::string header = "Name;Phone\n";
    // The row limit acts twice. While reading, 10,001 rows must pass, since the first may be a
    // header, so 10,002 records fail before the wide line after them matters. Once the header is
    // decided, 10,000 data rows are the most: 10,001 records fail without a header and fit with
    // one. The width is judged in between, which is why 10,000 records and a line of 257 cells
    // report the columns.
    const Case cases[] = {
        {"256 columns", wide_record(256), detect, std::nullopt, 2},
        {"257 columns", wide_record(257), detect, too_many_columns()},
        {"257 columns in a later row", "a;b\n" + wide_record(257), detect, too_many_columns()},
        {"reader's limit before the width", records(10002) + wide_record(300), detect, CoreError::too_many_rows(10000)},
        {"width before the final limit", records(10000) + wide_record(257), detect, too_many_columns()},
        {"empty file", "", detect, CoreError::empty_result()},
        {"blank lines only", "\n \r\n,,,\r\r", header_on, CoreError::empty_result()},
        {"header and 10,000 records", header + records(10000), detect, std::nullopt, 10001},
        {"10,000 records without header", records(10000), detect, std::nullopt, 10001},
        {"10,001 records without header", records(10001), detect, CoreError::too_many_rows(10000)},
        {"10,001 records, caller's header", records(10001), header_on, std::nullopt, 10001},
        {"blank lines between do not count", records(10000, "Anna;123\n;\n"), detect, std::nullopt, 10001},
    };
    // A fatal check inside expect_outcome leaves that function alone, so the remaining cases still
    // run.
    for (const Case& c : cases) expect_outcome(read_csv_table(c.text, c.options), c.error, c.rows, c.what);
    EXPECT_EQ(too_many_columns().message(), CoreError::invalid_input("too many columns (maximum 256)").message());
}

TEST(AssembleTable, WorkbookRows) {
    const std::vector<std::string> two = {"Contacts", "Archive"};
    struct Case {
        const char* what;
        Rows rows;
        std::vector<std::string> sheets;
        TableOptions options;
        std::optional<CoreError> error;
        Rows out = {};
        bool has_header = false;
        ColumnMapping mapping = {};
    };
    // An empty sheet is an error when it is the sole one. Beside another it gives a table with one
    // empty row, which is what {{}} stands for, and the sheet names. The limit of 5000 counts data
    // rows: 5,001 rows fit when the first is a header and fail when letters have to go in front.
    const Case cases[] = {
        {"empty single sheet", {}, {"Contacts"}, detect, CoreError::empty_result()},
        {"empty sheet of two", {}, two, detect, std::nullopt, {{}}, false},
        {"empty sheet of two, caller's header", {}, two, header_on, std::nullopt, {{}}, true},
        {"empty sheet of two, no header", {}, two, header_off, std::nullopt, {{}}, false},
        {"blank row 0 stays data",
         {{"", ""}, {"Anna", "1"}},
         {"S"},
         detect,
         std::nullopt,
         {{"A", "B"}, {"", ""}, {"Anna", "1"}},
         false},
        {"5,001 rows with header",
         Rows(5001, Row{"Name"}),
         {"S"},
         detect,
         std::nullopt,
         Rows(5001, Row{"Name"}),
         true,
         {{0, K::full_name}}},
        {"5,001 rows without header", Rows(5001, Row{"Anna"}), {"S"}, detect, CoreError::too_many_rows(5000)},
    };
    for (const Case& c : cases) {
        const auto got = assemble_table(c.rows, c.sheets, 5000, c.options);
        if (c.error) {
            ASSERT_FALSE(got.has_value()) << c.what;
            EXPECT_EQ(got.error(), *c.error) << c.what;
            // There is no table to look at after an expected error.
            continue;
        }
        ASSERT_TRUE(got.has_value()) << c.what;
        EXPECT_EQ(got->rows, c.out) << c.what;
        EXPECT_EQ(got->sheets, c.sheets) << c.what;
        EXPECT_EQ(got->has_header, c.has_header) << c.what;
        EXPECT_EQ(got->guessed_mapping, c.mapping) << c.what;
    }
}

// A file far wider than 256 columns is refused without building its cells.
TEST(ReadCsvTable, VeryWideFileRefused) {
    // Each record has 200,001 cells, about ten million in the whole text.
    const std::string wide = records(50, std::string(200000, ';') + "x");
    EXPECT_EQ(read_csv_table(wide, detect).error(), too_many_columns());
}

// Any bytes give a table whose row 0 is as wide as its widest row, or
// EmptyResult.
TEST(ReadCsvTable, ArbitraryBytesKeepTheShape) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 gen(11);
    // Quotes, separators and line ends make up much of the list, so that short texts reach odd
    // states of the reader. The last two bytes cannot form valid UTF-8 with any of the others. The
    // brace list adds no NUL, so sizeof is the number of choices.
    const char alphabet[] = {'"', ';', ',', '\n', '\r', ' ', 'a', '@', '.', '1', '1', '+', '\xD0', '\xFF'};
    for (int round = 0; round < 2000; ++round) {
        std::string in(gen() % 80, '\0');
        for (char& c : in) c = alphabet[gen() % sizeof alphabet];
        const auto got = read_csv_table(in, detect);
        // At most 79 bytes make at most 80 cells and far fewer than 10,000 rows, so neither limit
        // can be the reason for a failure.
        if (!got) {
            EXPECT_EQ(got.error(), CoreError::empty_result()) << in;
            continue;
        }
        ASSERT_FALSE(got->rows.empty());
        for (const Row& row : got->rows) EXPECT_LE(row.size(), got->rows[0].size()) << in;
        // A mapping may point just at columns that row 0 has.
        for (const auto& [col, kind] : got->guessed_mapping) EXPECT_LT(col, got->rows[0].size()) << in;
    }
}
