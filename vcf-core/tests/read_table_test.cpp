/*
 * Runs read_table on CSV text and on small workbooks built in memory, and checks the rows, sheet
 * names, guessed mapping, header flag and errors. The helpers below write the sheet XML that
 * xlsx_bytes takes. Rows and cells carry no references in it, so their order alone places them.
 */
#include "vcf_core/table.hpp"

#include <gtest/gtest.h>

#include "table_test_support.hpp"
#include "workbook_fixture.hpp"

using namespace vcf_core;
using namespace table_test;

namespace {

// The text goes into the XML unescaped, so it must not contain '<' or '&'.
std::string text_cell(std::string_view text) {
    return "<c t=\"inlineStr\"><is><t>" + std::string(text) + "</t></is></c>";
}

std::string sheet_rows(std::size_t count, const std::string& row) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += "<row>" + row + "</row>";
    return out;
}

// The phone is a numeric cell, without a type attribute; it must come back as plain digits, not in
// exponent form.
const std::string contact_row = text_cell("Anna") + "<c><v>79123456789</v></c>";
const std::string header_row = text_cell("Name") + text_cell("Phone");

}  // namespace

TEST(ReadTable, ReaderChosenByName) {
    struct Case {
        const char* name;
        bool csv;
    };
    // Only the last extension decides, in any letter case and with its dot: ".csv" alone counts,
    // "csv" does not.
    const Case cases[] = {
        {"LIST.CSV", true}, {"list.Csv", true},   {".csv", true},       {"list.csv.xlsx", false},
        {"csv", false},     {"list.csvx", false}, {"list.xlsx", false}, {"list", false},
    };
    for (const Case& c : cases) {
        // The content is the same CSV text for each name, so the name alone makes the difference.
        const auto got = read_table(c.name, "Name;Phone\nAnna;123456\n", TableOptions{std::nullopt, 7});
        if (c.csv) {
            ASSERT_TRUE(got.has_value()) << c.name;  // the sheet index plays no part for CSV
            EXPECT_EQ(got->rows, (Rows{{"Name", "Phone"}, {"Anna", "123456"}})) << c.name;
            EXPECT_TRUE(got->has_header) << c.name;
        } else {
            ASSERT_FALSE(got.has_value()) << c.name;
            EXPECT_EQ(got.error(), CoreError::excel_read("Cannot detect file format")) << c.name;
        }
    }
}

TEST(ReadTable, Workbooks) {
    const std::string two = xlsx_bytes(
        {{"Contacts", sheet_rows(1, header_row) + sheet_rows(2, contact_row)}, {"Archive", ""}});
    const auto first = read_table("book.xlsx", two, detect);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->rows, (Rows{{"Name", "Phone"}, {"Anna", "79123456789"}, {"Anna", "79123456789"}}));
    EXPECT_EQ(first->sheets, (std::vector<std::string>{"Contacts", "Archive"}));
    EXPECT_EQ(first->guessed_mapping, (ColumnMapping{{0, K::full_name}, {1, K::phone}}));
    EXPECT_TRUE(first->has_header);

    // An empty sheet of a workbook with two sheets is a table of one empty row.
    for (const std::optional<bool> header : {std::optional<bool>{}, std::optional<bool>{false}, std::optional{true}}) {
        const auto empty = read_table("book.xlsx", two, TableOptions{header, 1});
        ASSERT_TRUE(empty.has_value());
        EXPECT_EQ(empty->rows, Rows{Row{}});
        EXPECT_EQ(empty->sheets, (std::vector<std::string>{"Contacts", "Archive"}));
        EXPECT_TRUE(empty->guessed_mapping.empty());
        // Without a choice by the caller an empty sheet has no header; an explicit true or false
        // is kept.
        EXPECT_EQ(empty->has_header, header.value_or(false));
    }

    const auto headerless = read_table("book.xlsx", xlsx_bytes({{"S", sheet_rows(1, contact_row)}}), detect);
    ASSERT_TRUE(headerless.has_value());
    // A generated row of column letters goes in front, so the data starts at index 1 here too.
    EXPECT_EQ(headerless->rows, (Rows{{"A", "B"}, {"Anna", "79123456789"}}));
    EXPECT_EQ(headerless->guessed_mapping, (ColumnMapping{{0, K::full_name}, {1, K::phone}}));
    EXPECT_FALSE(headerless->has_header);
}

TEST(ReadTable, WorkbookFailuresInOrder) {
    struct Case {
        const char* what;
        std::string bytes;
        TableOptions options;
        std::optional<CoreError> error;
        std::size_t rows = 0;
    };
    std::string wide;
    for (int i = 0; i < 257; ++i) wide += text_cell("x");
    // The limit of 5,000 counts data rows: with a header, its own or generated, the result may
    // have 5,001. A single empty sheet is an error, unlike an empty sheet beside another. In the
    // second case the only sheet is empty as well, yet the bad index is what gets reported.
    const Case cases[] = {
        {"single empty sheet", xlsx_bytes({{"S", ""}}), detect, CoreError::empty_result()},
        {"no such sheet", xlsx_bytes({{"S", ""}}), TableOptions{std::nullopt, 1},
         CoreError::invalid_input("sheet does not exist")},
        {"257 columns", xlsx_bytes({{"S", sheet_rows(1, wide)}}), detect,
         CoreError::invalid_input("too many columns (maximum 256)")},
        {"header and 5,000 rows", xlsx_bytes({{"S", sheet_rows(1, header_row) + sheet_rows(5000, contact_row)}}),
         detect, std::nullopt, 5001},
        {"5,000 rows without header", xlsx_bytes({{"S", sheet_rows(5000, contact_row)}}), detect, std::nullopt, 5001},
        {"5,001 rows without header", xlsx_bytes({{"S", sheet_rows(5001, contact_row)}}), detect,
         CoreError::too_many_rows(5000)},
        {"5,002 rows: the reader's limit", xlsx_bytes({{"S", sheet_rows(5002, header_row)}}), detect,
         CoreError::too_many_rows(5000)},
    };
    for (const Case& c : cases) expect_outcome(read_table("book.xlsx", c.bytes, c.options), c.error, c.rows, c.what);
}
