// XLS record kinds that gnumeric does not write, made by hand in fixtures/make_workbooks.py.
#include <gtest/gtest.h>

#include "vcf_core/workbook.hpp"
#include "workbook_fixture.hpp"

using namespace vcf_core;

TEST(XlsRecords, EveryCellRecordKind) {
    const auto read = read_spreadsheet(workbook_fixture("crafted.xls"), 0);
    ASSERT_TRUE(read) << read.error().message();
    // The VBA module is no sheet; the chart is.
    EXPECT_EQ(read->sheets, (std::vector<std::string>{"Cells", "Chart", "Far"}));
    const std::vector<Row> expected = {
        {"plain", "Anna Бергман", "rich", ""},       // LABELSST; the second string continues wide
        {"42", "12.34", "3.5", "0.01"},              // RK: integer, integer/100, float, float/100
        {"1", "2", "3", ""},                         // MULRK
        {"79123456789", "TRUE", "", ""},             // NUMBER, BOOLERR value and error
        {"0.25", "FALSE", "", "long текст"},         // FORMULA: number, boolean, error, STRING with CONTINUE
        {"label", "", "", ""},                       // LABEL; an empty-text formula and BLANK hold no value
    };
    EXPECT_EQ(read->rows, expected);
}

TEST(XlsRecords, ChartSheetAndLastCell) {
    const std::string bytes = workbook_fixture("crafted.xls");
    const auto chart = read_spreadsheet(bytes, 1);
    ASSERT_TRUE(chart) << chart.error().message();
    EXPECT_TRUE(chart->rows.empty());
    const auto far = read_spreadsheet(bytes, 2);
    ASSERT_TRUE(far) << far.error().message();
    EXPECT_EQ(far->rows, std::vector<Row>{{"1.5"}});
    EXPECT_EQ(read_spreadsheet(bytes, 3).error(), CoreError::invalid_input("sheet does not exist"));
}

TEST(XlsRecords, Biff5TextInItsCodePage) {
    const auto read = read_spreadsheet(workbook_fixture("biff5_cp1251.xls"), 0);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->sheets, std::vector<std::string>{"Лист"});
    EXPECT_EQ(read->rows, std::vector<Row>{{"Привет"}});
}

TEST(XlsOpen, EncryptedAndDamagedFilesDoNotOpen) {
    const std::string types = workbook_fixture("types.xls");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"FILEPASS", workbook_fixture("encrypted.xls")},
        {"encrypted XLSX package", workbook_fixture("encrypted.xlsx")},
        {"compound file cut short", types.substr(0, types.size() / 2)},
        {"compound file header alone", types.substr(0, 512)},
    };
    for (const Case& c : cases) {
        const auto read = read_spreadsheet(c.bytes, 0);
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error(), CoreError::excel_read("Cannot detect file format")) << c.what;
    }
}
