// XLSB parts damaged on purpose; the well-formed record kinds are in the fixtures.
#include <gtest/gtest.h>

#include "vcf_core/workbook.hpp"
#include "workbook_fixture.hpp"

using namespace vcf_core;

namespace {

// Writes one record: the type in one or two bytes, the size in groups of seven bits, lowest first,
// then the data. A set high bit says that another byte follows, so type 0x81 becomes 81 01 and
// type 0x07 stays 07.
std::string brt(unsigned type, const std::string& data) {
    std::string out;
    out.push_back(static_cast<char>((type & 0x7F) | (type > 0x7F ? 0x80 : 0)));
    if (type > 0x7F) out.push_back(static_cast<char>(type >> 7));
    std::size_t size = data.size();
    // The body runs once even for empty data, which still needs its size byte of 0; a size of 300
    // gives AC 02.
    do {
        out.push_back(static_cast<char>((size & 0x7F) | (size > 0x7F ? 0x80 : 0)));
        size >>= 7;
    } while (size);
    return out + data;
}

std::string le32(std::uint32_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    return out;
}

// A sheet part holding `cells` on row 0.
std::string sheet(const std::string& cells) {
    return brt(0x81, "") + brt(0x91, "") + brt(0x00, le32(0) + std::string(13, '\0')) + cells + brt(0x92, "") +
           brt(0x82, "");
}

std::string isst(std::uint32_t col, std::uint32_t index) { return brt(0x07, le32(col) + le32(0) + le32(index)); }

}  // namespace

TEST(XlsbDamage, SheetFailsWithItsOwnDescription) {
    const std::string fixture = workbook_fixture("two_sheets.xlsb");
    const std::string good = sheet(isst(1, 0));
    struct Case {
        const char* what;
        std::string part;
    };
    // The four bytes cut off are the whole 0x82 record (82 01 00) and the size byte of the 0x92
    // one. Columns count from zero, so 16384 is the first one refused. The long text claims 1000
    // characters with two bytes behind it.
    const Case cases[] = {
        {"record cut short", good.substr(0, good.size() - 4)},
        {"size that never ends", brt(0x81, "") + brt(0x91, "") + std::string("\x07\xFF\xFF\xFF\xFF\x01", 6)},
        {"shared string out of range", sheet(isst(0, 99))},
        {"column past the last", sheet(isst(16384, 0))},
        {"text longer than its record", sheet(brt(0x06, le32(0) + le32(0) + le32(1000) + "ab"))},
        {"short number", sheet(brt(0x05, le32(0) + le32(0) + "abc"))},
    };
    // The undamaged part is read first, so that the failures below come from the damage and not
    // from the helpers. Its cell stands in column 1, yet the row has one cell: the empty column
    // before it is left out.
    const auto whole = read_spreadsheet(replace_entry(fixture, "xl/worksheets/sheet2.bin", good), 1);
    ASSERT_TRUE(whole) << whole.error().message();
    EXPECT_EQ(whole->rows, std::vector<Row>{{"Anna"}});
    for (const Case& c : cases) {
        const auto read = read_spreadsheet(replace_entry(fixture, "xl/worksheets/sheet2.bin", c.part), 1);
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error().kind(), ErrorKind::ExcelRead) << c.what;
        EXPECT_NE(read.error().text(), "Cannot detect file format") << c.what;
        // An index past the last sheet is refused before any sheet is read.
        EXPECT_EQ(read_spreadsheet(replace_entry(fixture, "xl/worksheets/sheet2.bin", c.part), 2).error(),
                  CoreError::invalid_input("sheet does not exist"))
            << c.what;
    }
}

TEST(XlsbDamage, WorkbookPartThatIsNoWorkbookDoesNotOpen) {
    const std::string fixture = workbook_fixture("two_sheets.xlsb");
    for (const std::string& part :
         {std::string("not records"), brt(0x84, ""), brt(0x83, "") + brt(0x9C, le32(0) + le32(1) + le32(500))}) {
        // Unlike a damaged sheet part, a damaged workbook part ends in the general format message.
        const auto read = read_spreadsheet(replace_entry(fixture, "xl/workbook.bin", part), 0);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), CoreError::excel_read("Cannot detect file format"));
    }
}
