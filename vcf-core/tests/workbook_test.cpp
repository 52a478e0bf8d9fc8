/*
 * Checks how cell values become text and what read_spreadsheet returns for the same data stored in
 * several spreadsheet formats. The first tests work on cells built in memory. TypedWorkbook then
 * reads one typed sheet per format and compares it with a shared table, typed_texts, in which a
 * format overrides only the labels it stores differently. The remaining tests cover formulas,
 * sheet lists, chart sheets and input that does not open. Sheets are picked by an index from 0,
 * and the index order is that of the returned sheet names.
 */
#include "vcf_core/workbook.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "workbook/cells.hpp"
#include "workbook_fixture.hpp"

using namespace vcf_core;
using namespace std::string_literals;

namespace {

// Spells out large powers of ten without counting zeros by eye: an argument of 21 gives the 22
// digits of 1e21.
std::string digits_one_then_zeros(std::size_t zeros) { return "1" + std::string(zeros, '0'); }

}  // namespace

TEST(CellToString, EveryKindHasItsText) {
    struct Case {
        Cell cell;
        std::string text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The sign is kept for infinity and for zero but dropped for NaN, so both NaN values share one
    // text. An error cell and an empty cell both give an empty text, and strings keep their outer
    // blanks at this stage.
    const Case cases[] = {
        {Cell{std::int64_t{42}}, "42"},
        {Cell{std::int64_t{-7}}, "-7"},
        {Cell{std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {Cell{79123456789.0}, "79123456789"},
        {Cell{3.5}, "3.5"},
        {Cell{0.1}, "0.1"},
        {Cell{1e15}, "1000000000000000"},
        {Cell{1e-7}, "0.0000001"},
        {Cell{1e21}, digits_one_then_zeros(21)},
        {Cell{45292.75}, "45292.75"},
        {Cell{-0.0}, "-0"},
        {Cell{-2.5}, "-2.5"},
        {Cell{nan}, "NaN"},
        {Cell{-nan}, "NaN"},
        {Cell{inf}, "inf"},
        {Cell{-inf}, "-inf"},
        {Cell{true}, "TRUE"},
        {Cell{false}, "FALSE"},
        {Cell{"  as stored "s}, "  as stored "},
        {Cell{IsoText{"2024-01-01T18:00:00"}}, "2024-01-01T18:00:00"},
        {Cell{CellError{}}, ""},
        {Cell{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cell_to_string(c.cell), c.text) << c.text;
}

TEST(CellToString, FloatsTakeTheirShortestDigitsLaidOutPlainly) {
    struct Case {
        double value;
        std::string text;
    };
    // The digits are the shortest that read back as the same double, filled up with zeros. For
    // 2^60, which is 1152921504606846976, sixteen digits are enough, so the last three become 000.
    // In the same way 1e23 gives a 1 and 23 zeros, although the nearest double is slightly
    // smaller.
    const Case cases[] = {
        {1e23, digits_one_then_zeros(23)},
        {-1e23, "-" + digits_one_then_zeros(23)},
        {1152921504606846976.0, "1152921504606847000"},  // 2^60
        {1.5e300, "15" + std::string(299, '0')},
        {1e22, digits_one_then_zeros(22)},
        {9007199254740993.0, "9007199254740992"},  // 2^53 + 1 is no double
        {123456789012345678.0, "123456789012345680"},
        {1e-7, "0.0000001"},
        {-1e-7, "-0.0000001"},
        {2.5e-5, "0.000025"},
        {1.25e-10, "0.000000000125"},
        {5e-324, "0." + std::string(323, '0') + "5"},
        {0.5, "0.5"},
        {-0.75, "-0.75"},
        {1234.5678, "1234.5678"},
        {-1234.5, "-1234.5"},
        {123456789.123456789, "123456789.12345679"},
        {0.0, "0"},
        {-0.0, "-0"},
        {-42.0, "-42"},
    };
    for (const Case& c : cases) EXPECT_EQ(cell_to_string(Cell{c.value}), c.text) << c.text;
}

TEST(CellToString, ExtremeFloatsStayPlainAndReadBack) {
    // The ends of the range would need an exponent in most number formats; the largest double has
    // 309 digits when written out.
    for (const double value : {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(), 123456789.123456789}) {
        const std::string text = cell_to_string(Cell{value});
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        // Compared without a tolerance, because the text must lead back to exactly the same
        // double.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

TEST(SheetRowCells, CleansEveryCell) {
    // The s suffix matters for the second cell: a plain literal would end at the zero byte, and
    // the test would not see it being removed.
    const std::vector<Cell> row = {
        Cell{"  Anna  "s}, Cell{"a\0b\r\nc"s}, Cell{std::string(6000, 'x')}, Cell{std::string(3, ' ')}, Cell{},
        Cell{2.0}};
    // Cleaning trims blanks, drops the zero byte, turns CR LF into LF and cuts at 5000 characters.
    // Cells that end up empty stay in the row, so later columns keep their place.
    const Row expected = {"Anna", "ab\nc", std::string(5000, 'x'), "", "", "2"};
    EXPECT_EQ(sheet_row_cells(row), expected);
}

// The typed fixture: labels in column B and values in column C from B3 on, one blank row.
struct FormatCase {
    const char* file;
    std::map<std::string, std::string> differs;  // labels whose text this format stores otherwise
};

const std::map<std::string, std::string>& typed_texts() {
    // Built on the first call and shared by the parameterized tests. Dates appear as serial day
    // numbers here: 45292 is 2024-01-01, and the .75 in datetime stands for 18 of 24 hours.
    static const std::map<std::string, std::string> texts = {
        {"text", "Anna"},
        {"phone", "79123456789"},
        {"int", "42"},
        {"negative", "-7"},
        {"half", "3.5"},
        {"tenth", "0.1"},
        {"e15", "1000000000000000"},
        {"e-7", "0.0000001"},
        {"e21", digits_one_then_zeros(21)},
        {"date", "45292"},
        {"datetime", "45292.75"},
        {"time", "0.5"},
        {"percent", "0.15"},
        {"money", "1234.5"},
        {"thousands", "1234567"},
        {"true", "TRUE"},
        {"false", "FALSE"},
        {"error", ""},
        {"unicode", "Ünïcødé текст 世界"},
        {"long", std::string(5000, 'x')},
    };
    return texts;
}

// The position in this list is the index that the tests pass to read_spreadsheet: 3 for Formulas,
// 4 for Rows5001, 6 for Empty. The hidden sheet is listed like the others.
const std::vector<std::string> typed_sheets = {"Contacts", "Archive",  "Hidden", "Formulas",
                                               "Rows5001", "Rows5002", "Empty"};

// Carries no state of its own; it only ties the tests below to a FormatCase, so that both run once
// for each file.
class TypedWorkbook : public testing::TestWithParam<FormatCase> {};

TEST_P(TypedWorkbook, ReadsTypedCellsFromB3) {
    const auto read = read_spreadsheet(workbook_fixture(GetParam().file), 0);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->sheets, typed_sheets);
    // Twenty labelled rows and the blank one. The two empty rows above B3 are not part of the
    // result, so the first label is at index 0.
    ASSERT_EQ(read->rows.size(), 21u);
    std::map<std::string, std::string> got;
    for (const Row& row : read->rows) {
        ASSERT_EQ(row.size(), 2u);  // B and C only: formatting far off does not widen the range
        // Collected by label, so that a mismatch names the value concerned. The blank row has no
        // label and is left out here; the error row stays, with an empty text.
        if (!row[0].empty()) got[std::string(row[0])] = row[1];
    }
    EXPECT_EQ(read->rows[0], (Row{"text", "Anna"}));
    EXPECT_EQ(read->rows[12], (Row{"", ""}));  // the blank row stays
    std::map<std::string, std::string> expected = typed_texts();
    // Overrides work on a copy, so the shared table stays as it is for the next format.
    for (const auto& [label, text] : GetParam().differs) expected[label] = text;
    EXPECT_EQ(got, expected);
}

TEST_P(TypedWorkbook, OtherSheetsAndLimits) {
    const std::string bytes = workbook_fixture(GetParam().file);
    struct Case {
        std::uint64_t sheet;
        std::vector<Row> rows;
    };
    // The hidden sheet reads like a visible one, and an empty sheet is a success with no rows
    // rather than an error.
    const Case cases[] = {{1, {{"archived"}}}, {2, {{"h"}}}, {6, {}}};
    for (const Case& c : cases) {
        const auto read = read_spreadsheet(bytes, c.sheet);
        ASSERT_TRUE(read) << c.sheet << ": " << read.error().message();
        EXPECT_EQ(read->rows, c.rows) << c.sheet;
    }
    const auto rows5001 = read_spreadsheet(bytes, 4);
    ASSERT_TRUE(rows5001) << rows5001.error().message();
    // The limit in the error is 5000, yet 5001 rows are still accepted. The next sheet is the one
    // that must fail, so the two together fix the border.
    ASSERT_EQ(rows5001->rows.size(), 5001u);
    EXPECT_EQ(rows5001->rows.front(), Row{"first"});
    // A blank row between the first and the last is returned as a row with an empty cell, so it
    // counts towards the total.
    EXPECT_EQ(rows5001->rows[1], Row{""});
    EXPECT_EQ(rows5001->rows.back(), Row{"last"});
    EXPECT_EQ(read_spreadsheet(bytes, 5).error(), CoreError::too_many_rows(5000));
    // There are seven sheets, so 7 is the first index past the end.
    EXPECT_EQ(read_spreadsheet(bytes, 7).error(), CoreError::invalid_input("sheet does not exist"));
}

// ODS keeps dates and times as ISO text, unchanged (gnumeric writes hours with three digits).
const std::map<std::string, std::string> ods_dates = {
    {"date", "2024-01-01"}, {"datetime", "2024-01-01T18:00:00"}, {"time", "PT012H00M00S"}};

// One expected table serves six files. The BIFF7 entry has seven question marks, one for each of
// the five Cyrillic letters and two Chinese characters; the accented Latin letters survive.
INSTANTIATE_TEST_SUITE_P(Formats, TypedWorkbook,
                         testing::Values(FormatCase{"types.xlsx", {}}, FormatCase{"types_gnumeric.xlsx", {}},
                                         FormatCase{"types.xls", {}},
                                         // BIFF7 text is in the 1252 code page, which gnumeric fills with '?'.
                                         FormatCase{"types_biff7.xls", {{"unicode", "Ünïcødé ????? ??"}}},
                                         FormatCase{"types.ods", ods_dates}, FormatCase{"types.xlsb", {}}),
                         [](const auto& info) {
                             // A test name may hold only letters, digits and underscores, so
                             // "types.xlsx" becomes "types_xlsx". The results must differ from
                             // each other, as the names of a suite have to be unique.
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

// Formula cells give the result stored with them; openpyxl stores none.
TEST(WorkbookFormulas, GiveTheirStoredResults) {
    struct Case {
        const char* file;
        std::vector<Row> rows;
    };
    // Without stored results the formula cells hold no value, so types.xlsx gives no rows at all
    // instead of four empty ones.
    const Case cases[] = {
        {"types.xlsx", {}},
        {"types_gnumeric.xlsx", {{"Anna"}, {"42"}, {"TRUE"}, {""}}},
        {"types.xls", {{"Anna"}, {"42"}, {"TRUE"}, {""}}},
        {"types_biff7.xls", {{"Anna"}, {"42"}, {"TRUE"}, {""}}},
        // gnumeric stores a formula's error in ODS as a plain string result, so its text stays.
        {"types.ods", {{"Anna"}, {"42"}, {"TRUE"}, {"#DIV/0!"}}},
        {"types.xlsb", {{"Anna"}, {"42"}, {"TRUE"}, {""}}},
    };
    for (const Case& c : cases) {
        // Index 3 is the Formulas sheet of the typed workbooks.
        const auto read = read_spreadsheet(workbook_fixture(c.file), 3);
        ASSERT_TRUE(read) << c.file << ": " << read.error().message();
        EXPECT_EQ(read->rows, c.rows) << c.file;
    }
}

TEST(WorkbookSheets, TwoSheetsAndAMissingThird) {
    for (const char* file : {"two_sheets.xlsx", "two_sheets_gnumeric.xlsx", "two_sheets.xls", "two_sheets_biff7.xls",
                             "two_sheets.ods", "two_sheets.xlsb"}) {
        const std::string bytes = workbook_fixture(file);
        const auto first = read_spreadsheet(bytes, 0);
        ASSERT_TRUE(first) << file << ": " << first.error().message();
        // The full list of sheets comes back whichever one is read, so a caller can offer the
        // choice after the first read.
        EXPECT_EQ(first->sheets, (std::vector<std::string>{"Contacts", "Archive"})) << file;
        EXPECT_EQ(first->rows, std::vector<Row>{{"Anna"}}) << file;
        const auto second = read_spreadsheet(bytes, 1);
        ASSERT_TRUE(second) << file;
        EXPECT_EQ(second->rows, std::vector<Row>{{"Berta"}}) << file;
        // The index one past the end must give the same error in each format.
        EXPECT_EQ(read_spreadsheet(bytes, 2).error(), CoreError::invalid_input("sheet does not exist")) << file;
    }
}

TEST(WorkbookSheets, ChartSheetIsListedAndReadsEmpty) {
    for (const char* file : {"chart_sheet.xlsx", "chart_sheet.xlsb"}) {
        const std::string bytes = workbook_fixture(file);
        // The chart sheet takes up an index of its own. Leaving it out of the list would shift the
        // sheets behind it, and an index would then pick the wrong one.
        const auto chart = read_spreadsheet(bytes, 1);
        ASSERT_TRUE(chart) << file << ": " << chart.error().message();
        EXPECT_EQ(chart->sheets, (std::vector<std::string>{"Data", "Chart"})) << file;
        EXPECT_TRUE(chart->rows.empty()) << file;
        const auto data = read_spreadsheet(bytes, 0);
        ASSERT_TRUE(data) << file;
        EXPECT_EQ(data->rows, std::vector<Row>{{"1"}}) << file;
    }
}

TEST(WorkbookOpen, WhatDoesNotOpenFailsFirst) {
    // One error for different causes: text that is no workbook, no bytes at all, a zip archive
    // without a workbook and one cut short.
    const CoreError undetected = CoreError::excel_read("Cannot detect file format");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A zip archive keeps its directory at the end, so the first 3000 bytes of a longer file have
    // the right start but no directory.
    const Case cases[] = {
        {"csv named xlsx", "Name;Phone\nAnna;+7 912 345-67-89\n"},
        {"empty", ""},
        {"zip without workbook", zip_bytes({{"readme.txt", "hello"}})},
        {"truncated xlsx", workbook_fixture("types.xlsx").substr(0, 3000)},
    };
    for (const Case& c : cases) {
        // Not opening is reported before the sheet index is looked at.
        const auto read = read_spreadsheet(c.bytes, 99);
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error(), undetected) << c.what;
        // Also fixes the wording, with the prefix that message() puts before the reason.
        EXPECT_EQ(read.error().message(), "Excel read error: Cannot detect file format") << c.what;
    }
}
