// XLS record kinds that gnumeric does not write, made by hand in fixtures/make_workbooks.py.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <gtest/gtest.h>

#include "vcf_core/workbook.hpp"
#include "workbook_fixture.hpp"

using namespace vcf_core;

namespace {

// Low byte first, so 0x0809 becomes the bytes 09 08. Only the low 16 bits of the value are kept.
std::string le16(unsigned value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }
std::string le32(std::uint32_t value) { return le16(value & 0xFFFF) + le16(value >> 16); }

// Type, body length and body. The length field has 16 bits, so a body must stay below 65536 bytes.
std::string record(unsigned type, const std::string& data) {
    return le16(type) + le16(static_cast<unsigned>(data.size())) + data;
}

// A record whose body runs on in CONTINUE records, one for each further piece.
std::string continued(unsigned type, const std::string& head, const std::vector<std::string>& pieces) {
    // The head goes into the first record only. `pieces` must not be empty, as its first element
    // is read without a check.
    std::string out = record(type, head + pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) out += record(0x003C, pieces[i]);
    return out;
}

// A compound file holding `stream` as its Workbook stream.
std::string compound_file(const std::string& stream) {
    gsf_init();
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(memory);
    GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
    gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.data()));
    // The stream has to be closed before the container, which writes its directory when it is
    // closed in turn.
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    const auto* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
    // The bytes belong to the memory output, so they are copied before the last reference to it is
    // dropped.
    std::string out(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(gsf_output_size(memory)));
    g_object_unref(memory);
    return out;
}

// One sheet "S": the shared string of `pieces` in A1 and the same text as a LABEL in B1.
// The first piece starts with the character count and flags, each later one with its flags.
std::string xls_with_split_text(const std::vector<std::string>& pieces) {
    const std::string bof_globals = record(0x0809, le16(0x0600) + le16(5) + std::string(12, '\0'));
    const std::string sst = continued(0x00FC, le32(1) + le32(1), pieces);
    const std::string eof = record(0x000A, "");
    // The record holds the position of the sheet, which depends on the record's own length. The
    // length is therefore added up beforehand: 4 for type and size, 4 for the position, 2 zero
    // bytes and 3 for the name.
    const std::size_t boundsheet_size = 4 + 4 + 2 + 3;
    // The position at which the sheet's records start in the stream, so the parts added here must
    // match those joined in the return line. For the case "one record" below it is 20 + 13 + 19 +
    // 4 = 56.
    const std::size_t sheet_at = bof_globals.size() + boundsheet_size + sst.size() + eof.size();
    const std::string boundsheet = record(
        0x0085, le32(static_cast<std::uint32_t>(sheet_at)) + std::string(2, '\0') + std::string{'\x01', '\0', 'S'});
    // Both cells are in row 0, in columns 0 and 1.
    const std::string cell_a1 = le16(0) + le16(0) + le16(15), cell_b1 = le16(0) + le16(1) + le16(15);
    // A1 refers to the shared string by its index 0, while B1 carries the text itself. The same
    // pieces thus pass through two kinds of record.
    const std::string sheet = record(0x0809, le16(0x0600) + le16(0x10) + std::string(12, '\0')) +
                              record(0x00FD, cell_a1 + le32(0)) + continued(0x0204, cell_b1, pieces) + eof;
    return compound_file(bof_globals + boundsheet + sst + eof + sheet);
}

}  // namespace

TEST(XlsRecords, EveryCellRecordKind) {
    const auto read = read_spreadsheet(workbook_fixture("crafted.xls"), 0);
    ASSERT_TRUE(read) << read.error().message();
    // The VBA module is no sheet; the chart is.
    EXPECT_EQ(read->sheets, (std::vector<std::string>{"Cells", "Chart", "Far"}));
    // Rows are filled up with empty texts to the width of the widest one, here four cells.
    const std::vector<Row> expected = {
        {"plain", "Anna Бергман", "rich", ""},  // LABELSST; the second string continues wide
        {"42", "12.34", "3.5", "0.01"},         // RK: integer, integer/100, float, float/100
        {"1", "2", "3", ""},                    // MULRK
        {"79123456789", "TRUE", "", ""},        // NUMBER, BOOLERR value and error
        {"0.25", "FALSE", "", "long текст"},    // FORMULA: number, boolean, error, STRING with CONTINUE
        {"label", "", "", ""},                  // LABEL; an empty-text formula and BLANK hold no value
    };
    EXPECT_EQ(read->rows, expected);
}

TEST(XlsRecords, ChartSheetAndLastCell) {
    const std::string bytes = workbook_fixture("crafted.xls");
    // The chart has index 1, so Far stays at 2 and index 3 is the first that does not exist.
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
    // The sheet name is stored in the code page too, so it has to be decoded just like the cell
    // text.
    EXPECT_EQ(read->sheets, std::vector<std::string>{"Лист"});
    EXPECT_EQ(read->rows, std::vector<Row>{{"Привет"}});
}

TEST(XlsOpen, EncryptedAndDamagedFilesDoNotOpen) {
    const std::string types = workbook_fixture("types.xls");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // An encrypted XLSX file is a compound file and not a zip archive, which is why it is tested
    // with the XLS files. The last case keeps only the 512 bytes of the header, so the sectors it
    // refers to are gone.
    const Case cases[] = {
        {"FILEPASS", workbook_fixture("encrypted.xls")},
        {"encrypted XLSX package", workbook_fixture("encrypted.xlsx")},
        {"compound file cut short", types.substr(0, types.size() / 2)},
        {"compound file header alone", types.substr(0, 512)},
    };
    for (const Case& c : cases) {
        const auto read = read_spreadsheet(c.bytes, 0);
        ASSERT_FALSE(read) << c.what;
        // Encrypted files get the same error as damaged ones; a caller cannot tell them apart.
        EXPECT_EQ(read.error(), CoreError::excel_read("Cannot detect file format")) << c.what;
    }
}

TEST(XlsStrings, PiecesAcrossContinueRecordsAreJoinedBeforeDecoding) {
    // The flag byte before the characters of a piece: 1 for two bytes per unit, 0 for one. The
    // zero byte needs the fill constructor, as a plain literal would give an empty string.
    const std::string wide = "\x01", compressed = std::string(1, '\0');
    // The low half starts with a zero byte, so its length must be given explicitly.
    const std::string high = "\x3D\xD8", low("\x00\xDE", 2);  // U+1F600 as UTF-16LE
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::string text;
    };
    // The count at the start is in UTF-16 units, not characters: the single emoji counts 2, and
    // "a", emoji, "b" counts 4. The flag may change from piece to piece, so decoding each piece by
    // itself would tear a pair apart. A half without its partner becomes U+FFFD, and the text
    // after it is kept.
    const Case cases[] = {
        {"one record", {le16(2) + wide + high + low}, "\U0001F600"},
        {"pair cut in two", {le16(2) + wide + high, wide + low}, "\U0001F600"},
        {"pair cut inside a text", {le16(4) + wide + "a" + '\0' + high, wide + low + "b" + '\0'}, "a\U0001F600b"},
        {"three pieces", {le16(3) + wide + high, wide + low, compressed + "!"}, "\U0001F600!"},
        {"compressed, then wide", {le16(2) + compressed + "\xE9", wide + "\x4F\x04"}, "\u00E9\u044F"},
        {"wide, then compressed", {le16(3) + wide + "\x4F\x04", compressed + "ab"}, "\u044Fab"},
        {"high surrogate, then no low one", {le16(2) + wide + high, compressed + "x"}, "\uFFFDx"},
        {"low surrogate alone", {le16(2) + wide + "a" + '\0', wide + low}, "a\uFFFD"},
    };
    for (const Case& c : cases) {
        const auto read = read_spreadsheet(xls_with_split_text(c.pieces), 0);
        ASSERT_TRUE(read) << c.what << ": " << read.error().message();
        // A1 and B1 must agree, which shows that shared strings and labels join their pieces
        // alike.
        EXPECT_EQ(read->rows, (std::vector<Row>{{c.text, c.text}})) << c.what;
    }
}
