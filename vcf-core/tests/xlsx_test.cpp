// XLSX files made here, for what no writer at hand produces: rich text, escapes, damage, bombs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "vcf_core/workbook.hpp"
#include "workbook_fixture.hpp"

using namespace vcf_core;

namespace {

// Reads the only sheet, "S", of a package made around the given rows. The markup is passed on as
// it stands, so a test can hand in broken XML too.
Result<Spreadsheet> read_one(const std::string& sheet_data, const std::string& shared_strings = {}) {
    return read_spreadsheet(xlsx_bytes({{"S", sheet_data}}, shared_strings), 0);
}

// A zip entry of `size` bytes of "<x>" padding, produced as it is compressed.
struct Padding {
    // What padding_source() works from: how much to give in total and how much is already given.
    // No buffer of that size is held, so an entry of hundreds of megabytes costs almost no memory.
    std::uint64_t size;
    std::uint64_t done = 0;
};

// A libzip source callback: `state` is the Padding, which must live until the archive is written,
// and the meaning of `data` and of the result depends on the command. The bytes given out are
// spaces, which deflate to very little.
zip_int64_t padding_source(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* padding = static_cast<Padding*>(state);
    switch (cmd) {
    // Starting again from zero lets libzip open and read the source more than once.
    case ZIP_SOURCE_OPEN: padding->done = 0; return 0;
    case ZIP_SOURCE_READ: {
        // The last piece is cut to what is left, and after it 0 tells libzip that the data has
        // ended. With 10 bytes to give and room for 8, the calls return 8, 2 and 0.
        const zip_uint64_t n = std::min<zip_uint64_t>(len, padding->size - padding->done);
        std::memset(data, ' ', n);
        padding->done += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = padding->size;
        // Only the size is marked as known; libzip takes no other field of the record from here.
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The list of commands has a variable length and is ended by -1.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
    }
}

// The package with a four-byte field of the named entry's central directory record changed by
// `change` (added to what it holds): sizes at 20 (compressed) and 24, the checksum at 16.
std::string with_directory_field(std::string bytes, const std::string& name, std::size_t offset, std::uint32_t change) {
    // Looks for the signature of a central directory record, so the local header in front of the
    // entry's data keeps its true values and the two disagree afterwards.
    for (std::size_t at = 0; (at = bytes.find("PK\x01\x02", at)) != std::string::npos; at += 4) {
        // The name's length is a little-endian 16-bit number at 28, and the name itself begins at
        // 46, after the fixed part of the record. Comparing the whole length keeps a longer name
        // with the same beginning from matching.
        const std::size_t length = static_cast<unsigned char>(bytes[at + 28]) |
                                   static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 29])) << 8;
        if (bytes.compare(at + 46, length, name) != 0) continue;
        std::uint32_t value;
        // The field may lie at any address, hence the copy in place of a cast. It is taken as the
        // host's own integer, which fits the file's little-endian order on a little-endian
        // machine.
        std::memcpy(&value, bytes.data() + at + offset, 4);
        // The sum wraps at 32 bits, so a change of -1000u lowers the field by 1000.
        value += change;
        std::memcpy(bytes.data() + at + offset, &value, 4);
    }
    return bytes;
}

}  // namespace

TEST(XlsxCells, StringsOfEveryKind) {
    // The counts claim a billion strings where three follow, so the table has to be read by its
    // entries. In the second entry the runs join to "Anna Berg" and the phonetic text is left out.
    // In the third, _x0041_ becomes A, while _x005F_ becomes an underscore that does not start a
    // new escape with the x0042_ behind it.
    const std::string sst =
        "<sst count=\"1000000000\" uniqueCount=\"1000000000\">"
        "<si><t>plain</t></si>"
        "<si><r><t>An</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">na </t></r><r><t>Berg</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>ignored</t></rPh></si>"
        "<si><t>a_x0041__x005F_x0042_&amp;&#x44;</t></si>"
        "</sst>";
    // One cell for each type. The formula cell gives its stored result, the error an empty text,
    // the boolean 1 the word TRUE, and 1e-7 is written out without an exponent. In J1 the text
    // outside <v> does not count, so the cell is 5 and not x5.
    const std::string data =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
        "<c r=\"D1\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c>"
        "<c r=\"E1\" t=\"str\"><f>A1</f><v>formula text</v></c>"
        "<c r=\"F1\" t=\"d\"><v>2024-01-01T18:00:00</v></c>"
        "<c r=\"G1\" t=\"b\"><v>1</v></c><c r=\"H1\" t=\"e\"><v>#N/A</v></c><c r=\"I1\"><v>1e-7</v></c>"
        "<c r=\"J1\"><![CDATA[x]]><v><![CDATA[5]]></v></c></row>";
    const auto read = read_one(data, sst);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->rows, (std::vector<Row>{{"plain", "Anna Berg", "aA_x0042_&D", "inline", "formula text",
                                             "2024-01-01T18:00:00", "TRUE", "", "0.0000001", "5"}}));
}

TEST(XlsxCells, LineEndsAsWrittenReachTheCellAsLineFeeds) {
    struct Case {
        const char* written;
        const char* text;       // as a cell text, cleaned
        const char* attribute;  // as a sheet name, not cleaned; null where no attribute can hold it
    };
    // CR LF and a lone CR each become one line feed. So "a\r\r\nb" holds two line ends, a lone CR
    // and then a pair, and "a\n\rb" holds two as well. A sheet name keeps its line feeds, where
    // XML's own rule for attributes would turn them into spaces.
    const Case cases[] = {
        {"Anna\rMaria Schmidt", "Anna\nMaria Schmidt", "Anna\nMaria Schmidt"},
        {"Anna\r\nMaria", "Anna\nMaria", "Anna\nMaria"},
        {"a\r\r\nb", "a\n\nb", "a\n\nb"},
        {"a\n\rb", "a\n\nb", "a\n\nb"},
        {"a\r&amp;b", "a\n&b", "a\n&b"},
        // A CR spelled as a reference is no line end: it stays, and the cell's cleaning drops it.
        {"Anna&#13;Maria", "AnnaMaria", "Anna\rMaria"},
        {"a&#13;&#10;b", "a\nb", "a\r\nb"},
        {"a&#13;\nb", "a\nb", "a\r\nb"},
        {"<![CDATA[a\rb\r\nc]]>", "a\nb\nc", nullptr},
    };
    for (const Case& c : cases) {
        // The same markup goes in as an inline string and as a shared one, so both ways of reading
        // text must give the same result.
        const std::string inline_cell = std::string("<row><c t=\"inlineStr\"><is><t>") + c.written + "</t></is></c>";
        const auto read = read_one(inline_cell + "<c t=\"s\"><v>0</v></c></row>",
                                   std::string("<sst><si><t>") + c.written + "</t></si></sst>");
        ASSERT_TRUE(read) << c.written << ": " << read.error().message();
        EXPECT_EQ(read->rows, (std::vector<Row>{{c.text, c.text}})) << c.written;
        if (!c.attribute) continue;
        // The name goes into the workbook part as markup too, which is why the CDATA case is left
        // out: an attribute value cannot hold a "<".
        const auto named = read_spreadsheet(xlsx_bytes({{c.written, "<row><c><v>1</v></c></row>"}}), 0);
        ASSERT_TRUE(named) << c.written << ": " << named.error().message();
        EXPECT_EQ(named->sheets, std::vector<std::string>{c.attribute}) << c.written;
    }
}

TEST(XlsxCells, ReferencesResolveOrTheSheetIsMalformed) {
    struct Case {
        const char* written;
        const char* text;  // null: the sheet is refused as malformed
    };
    // The fourth case stands on the edges of the UTF-8 lengths: 7FF is the last two-byte
    // character, 800 and FFFF bound the three-byte ones and 10000 is the first of four. 1114111 is
    // 10FFFF, the last code point, so 1114112 is refused, as are the surrogate D800 and zero.
    // &nbsp; is not among XML's five predefined names.
    const Case cases[] = {
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"a&#65;&#x42;c", "aABc"},
        {"&#924;&#945;&#961;&#943;&#945;", "\u039C\u03B1\u03C1\u03AF\u03B1"},
        {"&#x7FF;&#x800;&#xFFFF;&#x10000;", "\u07FF\u0800\uFFFF\U00010000"},
        {"&#x10FFFF;x", "\U0010FFFFx"},
        {"&#1114111;", "\U0010FFFF"},
        {"&#0000000065;", "A"},  // the longest reference read: its ';' twelve bytes after '&'
        {"&#00000000065;", nullptr},
        {"&#1114112;", nullptr},
        {"&#xD800;", nullptr},
        {"&#0;", nullptr},
        {"&#;", nullptr},
        {"&#x;", nullptr},
        {"&#12a;", nullptr},
        {"&nbsp;", nullptr},
        {"a &amp b", nullptr},
        {"tail &", nullptr},
    };
    for (const Case& c : cases) {
        const auto read = read_one(std::string("<row><c t=\"inlineStr\"><is><t>") + c.written + "</t></is></c></row>");
        // A bad reference refuses the whole sheet; no cell is returned with the reference left in
        // it or dropped.
        if (!c.text) {
            EXPECT_FALSE(read) << c.written;
            continue;
        }
        ASSERT_TRUE(read) << c.written << ": " << read.error().message();
        EXPECT_EQ(read->rows, (std::vector<Row>{{c.text}})) << c.written;
    }
}

TEST(XlsxCells, UsedRangeComesFromValuesAlone) {
    struct Case {
        const char* what;
        std::string data;
        std::vector<Row> rows;
    };
    // The rows returned begin at the first row and column that hold a value. In the second case
    // only C2 does: F2 is a carriage return, which cleaning removes, and E2 is a plain and an
    // ideographic space, so the result is one cell. An empty row between two filled ones stays, as
    // the first case shows, padded to the full width.
    const Case cases[] = {
        {"no references: cells follow each other",
         "<row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>2</v></c></row><row/><row><c/><c><v>3</v></c></row>",
         {{"a", "2"}, {"", ""}, {"", "3"}}},
        {"formatting, blank text and formulas without results hold no value",
         "<row r=\"2\"><c r=\"A2\" s=\"1\"/><c r=\"B2\" t=\"inlineStr\"><is><t></t></is></c><c r=\"C2\"><v>1</v></c>"
         "<c r=\"D2\"><f>1+1</f></c><c r=\"E2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> \u3000</t></is></c>"
         "<c r=\"F2\" t=\"str\"><v>_x000D_</v></c></row><row r=\"9\"><c r=\"Z9\" s=\"3\"/></row>",
         {{"1"}}},
        {"the last cell column alone", "<row r=\"7\"><c r=\"XFD7\"><v>1</v></c></row>", {{"1"}}},
        {"a later cell at the same place wins", "<row><c r=\"B1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>", {{"2"}}},
    };
    for (const Case& c : cases) {
        const auto read = read_one(c.data);
        ASSERT_TRUE(read) << c.what << ": " << read.error().message();
        EXPECT_EQ(read->rows, c.rows) << c.what;
    }
}

TEST(XlsxCells, WidthUpTo256ColumnsIsBuiltAndBeyondIsRefused) {
    // The width counts from the first used column: B is column 2 and IW column 257, which makes
    // exactly 256.
    const auto wide = read_one("<row><c r=\"B1\"><v>1</v></c><c r=\"IW1\"><v>2</v></c></row>");
    ASSERT_TRUE(wide) << wide.error().message();
    ASSERT_EQ(wide->rows.size(), 1u);
    EXPECT_EQ(wide->rows[0].size(), 256u);
    EXPECT_EQ(wide->rows[0].back(), "2");
    // A value in A1 and one at the last column of the last allowed row: refused before anything is built.
    const auto far = read_one(
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"5001\"><c r=\"XFD5001\"><v>1</v></c></row>");
    // Rows 1 to 5001 pass the row limit here, so it is the 16384 columns that are reported.
    EXPECT_EQ(far.error(), CoreError::invalid_input("too many columns (maximum 256)"));
    // This range is too wide as well, from A to XFD, yet the error names the rows: the row limit
    // is looked at first.
    const auto deep = read_one(
        "<row r=\"1\"><c r=\"XFD1\"><v>1</v></c></row><row r=\"1048576\"><c r=\"A1048576\"><v>1</v></c></row>");
    EXPECT_EQ(deep.error(), CoreError::too_many_rows(5000));
}

TEST(XlsxCells, ManyRepeatsOfOneCellStaySmall) {
    std::string data = "<row r=\"1\">";
    // The markup holds 300,000 cells but only one place, so the result is one cell with the last
    // value, 299999.
    for (int i = 0; i < 300000; ++i) data += "<c r=\"A1\"><v>" + std::to_string(i) + "</v></c>";
    const auto read = read_one(data + "</row>");
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->rows, std::vector<Row>{{"299999"}});
}

// Cells out of reading order are sorted, and repeats at one place compacted as they come; the
// texts of the cells kept survive every compaction.
TEST(XlsxCells, OutOfOrderAndRepeatedCellsKeepTheirLastTexts) {
    // C3 comes first and is not repeated, so its text is the oldest one that has to outlive the
    // repeats after it. The spaces around it are gone in the result because cell texts are
    // trimmed.
    std::string data = "<row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t> kept </t></is></c></row><row r=\"1\">";
    // B1 is written before A1 each time, so the cells are out of order and equal places are not
    // next to each other. The 140,001 cells come down to three in a grid of three by three.
    for (int i = 0; i < 70000; ++i)
        data += "<c r=\"B1\" t=\"inlineStr\"><is><t>b" + std::to_string(i) + "</t></is></c><c r=\"A1\"><v>" +
                std::to_string(i) + "</v></c>";
    const auto read = read_one(data + "</row>");
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->rows, (std::vector<Row>{{"69999", "b69999", ""}, {"", "", ""}, {"", "", "kept"}}));
}

TEST(XlsxCells, ALongSharedTextInManyCellsIsCleanedOnceAndBounded) {
    // One mebibyte of text, far more than the 5,000 characters a cell keeps.
    const std::string sst = "<sst><si><t>" + std::string(1 << 20, 'z') + "</t></si></sst>";
    // The cells carry no references and so fill columns A to IV in turn. Both row counts used
    // below stay within the limits on rows and columns, which leaves the amount of text as the
    // only reason to refuse.
    auto rows = [](int count) {
        std::string data;
        for (int row = 1; row <= count; ++row) {
            data += "<row r=\"" + std::to_string(row) + "\">";
            for (int col = 0; col < 256; ++col) data += "<c t=\"s\"><v>0</v></c>";
            data += "</row>";
        }
        return data;
    };
    const auto started = std::chrono::steady_clock::now();
    // 300 rows of 256 cells at 5,000 characters would hold 384,000,000 characters; the ten rows
    // further down hold 12,800,000.
    const auto read = read_one(rows(300), sst);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), CoreError::excel_read("sheet too large to read"));
    // Cleaning the whole text again for each of the 76,800 cells would go through some 80 GB,
    // which would not fit in this time. The bound is wide enough for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // Fewer rows fit: every cell holds the first 5,000 characters.
    const auto fits = read_one(rows(10), sst);
    ASSERT_TRUE(fits) << fits.error().message();
    EXPECT_EQ(fits->rows.size(), 10u);
    EXPECT_EQ(fits->rows[9][255], std::string(5000, 'z'));
}

TEST(XlsxDamage, OpensButTheSheetFailsWithItsOwnDescription) {
    struct Case {
        const char* what;
        std::string data;
    };
    // XFE is the column right after XFD, the last one. No shared strings are given, so index 3 has
    // nothing to point at. The document type is refused although its entity is not used, and the
    // byte C3 announces a second byte that does not come.
    const Case cases[] = {
        {"unclosed element", "<row><c><v>1</v></row>"},
        {"bad reference", "<row><c r=\"1A\"><v>1</v></c></row>"},
        {"reference past the last column", "<row><c r=\"XFE1\"><v>1</v></c></row>"},
        {"shared string out of range", "<row><c t=\"s\"><v>3</v></c></row>"},
        {"document type", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><row/>"},
        {"invalid UTF-8", "<row><c t=\"inlineStr\"><is><t>\xC3</t></is></c></row>"},
    };
    for (const Case& c : cases) {
        const auto read = read_one(c.data);
        ASSERT_FALSE(read) << c.what;
        // The kind alone would not do: a file of unknown format is an ExcelRead error too, so the
        // text has to differ from that message.
        EXPECT_EQ(read.error().kind(), ErrorKind::ExcelRead) << c.what;
        EXPECT_NE(read.error().text(), "Cannot detect file format") << c.what;
    }
}

TEST(XlsxDamage, InflationIsBounded) {
    // One byte more than 256 MiB. The object must stay alive until zip_bytes() has written the
    // archive, as the callback reads from it.
    Padding padding{(std::uint64_t{256} << 20) + 1};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* bomb = zip_source_function_create(padding_source, &padding, &error);
    const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The workbook's relationship names big.xml relative to the xl folder, so sheet "S" is the
    // padding itself. The parts before it are small and sound, which leaves the size as the reason
    // for the failure.
    const std::string bytes = zip_bytes(
        {{"_rels/.rels", "<Relationships><Relationship Id=\"r\" Type=\"" + ns +
                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"a\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"a\" Type=\"" + ns + "/worksheet\" Target=\"big.xml\"/></Relationships>"}},
        bomb, "xl/big.xml");
    zip_error_fini(&error);
    // Makes sure the package itself is small, so that the refusal below concerns the inflated size
    // and not the size of the input.
    ASSERT_LT(bytes.size(), 2u << 20);
    const auto read = read_spreadsheet(bytes, 0);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind(), ErrorKind::ExcelRead);
    EXPECT_NE(read.error().text().find("too large"), std::string::npos) << read.error().text();
}

// An entry is inflated whole only when its directory record holds; whatever the record claims,
// the sheet reads as libzip's stream reads it.
TEST(XlsxPackage, EntriesReadAlikeWhateverTheirDirectoryRecordClaims) {
    // Long enough that changing a size by 1000 still leaves a plausible one.
    const std::string data = "<row><c t=\"inlineStr\"><is><t>" + std::string(100000, 'a') + "</t></is></c></row>";
    const std::string deflated = xlsx_bytes({{"S", data}});
    // The same entries without compression, where the size in the record is all that says where
    // the data ends.
    const std::string stored = zip_bytes(zip_entries(deflated), nullptr, nullptr, ZIP_CM_STORE);
    const std::string part = "xl/worksheets/s1.xml";
    const auto unreadable = CoreError::excel_read("cannot read part " + part);
    struct Case {
        const char* what;
        std::string bytes;
        bool reads;
    };
    // A deflate stream marks its own end, so a wrong inflated size does no harm, and neither does
    // a compressed size that runs past the archive. Ten bytes less cut off that end, and a wrong
    // checksum fails in both forms. Deflate gives at most about 1032 bytes for one, so the claim
    // of some 2 GiB cannot be true. Stored data has no end mark and fails on each wrong size.
    const Case cases[] = {
        {"deflated", deflated, true},
        {"deflated, a smaller size claimed", with_directory_field(deflated, part, 24, -1000u), true},
        {"deflated, a larger size claimed", with_directory_field(deflated, part, 24, 1000), true},
        {"deflated, more than deflate can give claimed", with_directory_field(deflated, part, 24, 0x7FFF0000), true},
        {"deflated, a wrong checksum", with_directory_field(deflated, part, 16, 1), false},
        {"deflated, cut short", with_directory_field(deflated, part, 20, -10u), false},
        {"deflated, more than the archive claimed", with_directory_field(deflated, part, 20, 0x80000000u), true},
        {"stored", stored, true},
        {"stored, a smaller size claimed", with_directory_field(stored, part, 24, -1000u), false},
        {"stored, a larger size claimed", with_directory_field(stored, part, 24, 1000), false},
        {"stored, a wrong checksum", with_directory_field(stored, part, 16, 1), false},
        {"stored, more than the archive claimed",
         with_directory_field(with_directory_field(stored, part, 20, 0x80000000u), part, 24, 0x80000000u), false},
    };
    for (const Case& c : cases) {
        const auto read = read_spreadsheet(c.bytes, 0);
        if (c.reads) {
            ASSERT_TRUE(read) << c.what << ": " << read.error().message();
            // The cell holds 100,000 characters in the part and is cut to 5,000 in the result.
            EXPECT_EQ(read->rows, std::vector<Row>{{std::string(5000, 'a')}}) << c.what;
        } else {
            ASSERT_FALSE(read) << c.what;
            EXPECT_EQ(read.error(), unreadable) << c.what;
        }
    }
}

// XLSX, XLSB and ODS are tried on the one archive, each reading it under a budget of its own: a
// part that the XLSX and the XLSB attempt both read whole does not keep the ODS from opening.
TEST(XlsxPackage, EachZipFormatIsTriedUnderABudgetOfItsOwn) {
    // Read twice, 129 MiB make 258 MiB, more than the 256 MiB that InflationIsBounded goes past.
    // Under one budget for the whole archive nothing would be left for the ODS attempt.
    Padding padding{std::uint64_t{129} << 20};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* big = zip_source_function_create(padding_source, &padding, &error);
    const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // A complete ODS document that also carries a package relationship naming big.xml as its main
    // part. The spaces in that part hold no workbook, so the first two attempts have to read it
    // and give up.
    const std::string bytes = zip_bytes(
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
         {"content.xml",
          "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
          "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>Anna</text:p></table:table-cell>"
          "</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>"},
         {"_rels/.rels", "<Relationships><Relationship Id=\"r\" Type=\"" + ns +
                             "/officeDocument\" Target=\"big.xml\"/></Relationships>"}},
        big, "big.xml");
    zip_error_fini(&error);
    const auto read = read_spreadsheet(bytes, 0);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->rows, std::vector<Row>{{"Anna"}});
}

TEST(XlsxPackage, PartsFoundByRelativeAndAbsoluteTargets) {
    const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    auto rel = [&](const char* id, const char* type, const char* target) {
        return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + ns + "/" + type + "\" Target=\"" + target +
               "\"/>";
    };
    auto sheet = [](const char* cell) {
        return "<worksheet><sheetData><row>" + std::string(cell) + "</row></sheetData></worksheet>";
    };
    // Targets resolve against the folder of the part that names them, here Book:
    // "../Sheets/One.xml" is Sheets/One.xml and "./three.xml" is Book/three.xml. A leading slash
    // starts at the root, and "/Sheets/../Strings.xml" is Strings.xml. The workbook's elements
    // carry a prefix and must be known without it. The external relationship names no part and
    // must not disturb the others.
    const std::string bytes = zip_bytes({
        {"_rels/.rels", "<Relationships>" + rel("r", "officeDocument", "/Book/Main.xml") + "</Relationships>"},
        {"Book/Main.xml", "<x:workbook xmlns:x=\"main\" xmlns:r=\"" + ns +
                              "\"><x:sheets>"
                              "<x:sheet name=\"Up\" sheetId=\"1\" r:id=\"a\"/>"
                              "<x:sheet name=\"Root\" sheetId=\"2\" state=\"hidden\" r:id=\"b\"/>"
                              "<x:sheet name=\"Here\" sheetId=\"3\" state=\"veryHidden\" r:id=\"c\"/>"
                              "<x:sheet name=\"Lost\" sheetId=\"4\" r:id=\"nowhere\"/></x:sheets></x:workbook>"},
        {"Book/_rels/Main.xml.rels", "<Relationships>" + rel("a", "worksheet", "../Sheets/One.xml") +
                                         rel("b", "worksheet", "/Two.xml") + rel("c", "worksheet", "./three.xml") +
                                         rel("s", "sharedStrings", "/Sheets/../Strings.xml") +
                                         "<Relationship Id=\"x\" Type=\"" + ns +
                                         "/hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/>"
                                         "</Relationships>"},
        {"Sheets/One.xml", sheet("<c t=\"s\"><v>0</v></c>")},
        {"Two.xml", sheet("<c t=\"s\"><v>1</v></c>")},
        {"Book/three.xml", sheet("<c><v>3</v></c>")},
        {"Strings.xml", "<sst><si><t>up</t></si><si><t>root</t></si></sst>"},
    });
    // Hidden sheets, and the one whose relationship is missing, are listed like the rest, so the
    // index of a sheet is its place in the workbook.
    const std::vector<std::string> names = {"Up", "Root", "Here", "Lost"};
    const std::vector<Row> rows[] = {{{"up"}}, {{"root"}}, {{"3"}}};
    for (std::uint64_t index = 0; index < 3; ++index) {
        const auto read = read_spreadsheet(bytes, index);
        ASSERT_TRUE(read) << index << ": " << read.error().message();
        EXPECT_EQ(read->sheets, names);
        EXPECT_EQ(read->rows, rows[index]) << index;
    }
    // A sheet without a part fails only when it is asked for; the three reads above succeeded on
    // the same package.
    const auto lost = read_spreadsheet(bytes, 3);
    ASSERT_FALSE(lost);
    EXPECT_EQ(lost.error().kind(), ErrorKind::ExcelRead);
    EXPECT_NE(lost.error().text(), "Cannot detect file format");
}
