// ODS content made here: value types gnumeric does not write, repeats, and crafted counts.
#include <gtest/gtest.h>

#include <chrono>

#include "vcf_core/workbook.hpp"
#include "workbook_fixture.hpp"

using namespace vcf_core;

namespace {

// Builds a small ODS package around the given tables. They go into the XML as they stand, so a
// test can leave elements open to get a damaged document, or pass another mimetype to get a file
// that is no spreadsheet.
std::string ods_bytes(const std::string& tables,
                      const std::string& mimetype = "application/vnd.oasis.opendocument.spreadsheet") {
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
        "<office:body><office:spreadsheet>" +
        tables + "</office:spreadsheet></office:body></office:document-content>";
    // The mimetype entry is listed first, where the OpenDocument package format expects it.
    return zip_bytes({{"mimetype", mimetype}, {"content.xml", content}});
}

// The name is not escaped here, so a caller writes "&amp;" where the sheet name should hold "&".
std::string table(const std::string& name, const std::string& rows) {
    return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
}

// The trailing filler every ODS writer puts after the last row.
const std::string filler =
    "<table:table-row table:number-rows-repeated=\"1048000\">"
    "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>";

// For tests that look at cells alone: one sheet, read by index 0.
Result<Spreadsheet> read_rows(const std::string& rows) { return read_spreadsheet(ods_bytes(table("S", rows)), 0); }

}  // namespace

TEST(OdsCells, EveryValueType) {
    // In nearly every typed cell the stored value and the shown text differ, so a reader that took
    // the wrong one would be noticed. The float would come back as "7,91E+10" and lose the digits
    // of a phone number. The error cell stores a 0 but must read as empty, and the comment inside
    // the string cell must not become part of its text.
    const std::string row =
        "<table:table-row>"
        "<table:table-cell office:value-type=\"percentage\" office:value=\"0.15\"><text:p>15 %</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"currency\" office:currency=\"EUR\" office:value=\"1234.5\"><text:p>1.234,50 €</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"79123456789\"><text:p>7,91E+10</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-01-01T18:00:00\"><text:p>01.01.24</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"time\" office:time-value=\"PT12H00M00S\"><text:p>12:00</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"false\"><text:p>FALSCH</text:p></table:table-cell>"
        "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"float\" office:value=\"0\" calcext:value-type=\"error\"><text:p>#DIV/0!</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"3\"/>b<text:tab/>c<text:line-break/><text:span>d</text:span>"
        "<office:annotation><text:p>comment</text:p></office:annotation></text:p><text:p>second &amp; last</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\" office:string-value=\"from attribute\"/>"
        "<table:covered-table-cell office:value-type=\"string\"><text:p>hidden</text:p></table:covered-table-cell>"
        "<table:table-cell><text:p>untyped</text:p></table:table-cell>"
        "</table:table-row>";
    const auto read = read_rows(row + filler);
    // The message is built only when the assertion fails, so error() is not called on a result
    // that holds rows.
    ASSERT_TRUE(read) << read.error().message();
    // A single row remains: the filler's 1048000 rows of 16384 empty cells leave neither rows nor
    // columns behind. The boolean reads as "FALSE", not as the German word shown, and the untyped
    // cell falls back on its paragraph.
    EXPECT_EQ(read->rows,
              (std::vector<Row>{{"0.15", "1234.5", "79123456789", "2024-01-01T18:00:00", "PT12H00M00S", "FALSE", "",
                                 "a   b\tc\nd\nsecond & last", "from attribute", "hidden", "untyped"}}));
}

// The attribute wins even when it is empty: string-value="" gives "" and not "shown". Without the
// attribute the paragraphs are read, and there two blanks become one. In the stored formula result
// CR LF comes out as a single line feed.
TEST(OdsCells, AStringCellsStoredValueHoldsOverItsParagraphs) {
    struct Case {
        const char* cell;
        const char* text;
    };
    const Case cases[] = {
        // A formula's text result with a line end: the paragraphs collapse its CR to a blank.
        {"<table:table-cell table:formula=\"of:=A1\" office:value-type=\"string\" office:string-value=\"abc&#13;&#10;def\">"
         "<text:p>abc&#13;</text:p><text:p>def</text:p></table:table-cell>",
         "abc\ndef"},
        {"<table:table-cell office:value-type=\"string\" office:string-value=\"stored\"><text:p>shown</text:p></table:table-cell>",
         "stored"},
        {"<table:table-cell office:value-type=\"string\" office:string-value=\"\"><text:p>shown</text:p></table:table-cell>",
         ""},
        {"<table:table-cell office:value-type=\"string\"><text:p>a  b</text:p></table:table-cell>", "a b"},
        // Only a string cell's value is its text.
        {"<table:table-cell office:string-value=\"stored\"><text:p>shown</text:p></table:table-cell>", "shown"},
    };
    for (const Case& c : cases) {
        // A filled cell on either side keeps the tested one in the middle column, so an empty
        // result still shows as "" and is not cut off as an empty edge of the sheet.
        const std::string x = "<table:table-cell><text:p>x</text:p></table:table-cell>";
        const auto read = read_rows("<table:table-row>" + x + c.cell + x + "</table:table-row>" + filler);
        ASSERT_TRUE(read) << c.cell << ": " << read.error().message();
        EXPECT_EQ(read->rows, (std::vector<Row>{{"x", c.text, "x"}})) << c.cell;
    }
}

TEST(OdsCells, CoveredCellsKeepWhatTheyHold) {
    // rows holds what follows the two shared rows; expected is the whole sheet, shared rows
    // included.
    struct Case {
        const char* rows;
        std::vector<Row> expected;
    };
    // The cell a2 spans rows 2 and 3, so the covered cell that opens each case stands at column A
    // of row 3, beneath it.
    const std::string a2_over_two_rows =
        "<table:table-row><table:table-cell><text:p>a1</text:p></table:table-cell></table:table-row>"
        "<table:table-row><table:table-cell table:number-rows-spanned=\"2\"><text:p>a2</text:p></table:table-cell></table:table-row>";
    // Rows are filled up to the widest one: b3 in the second column gives the rows of a1 and a2 an
    // empty second cell. In the last case row 3 holds nothing, so the sheet ends after two rows.
    const Case cases[] = {
        {"<table:table-row><table:covered-table-cell office:value-type=\"string\"><text:p>a3</text:p>"
         "</table:covered-table-cell></table:table-row>",
         {{"a1"}, {"a2"}, {"a3"}}},
        {"<table:table-row><table:covered-table-cell office:value-type=\"float\" office:value=\"7\"><text:p>7</text:p>"
         "</table:covered-table-cell><table:table-cell><text:p>b3</text:p></table:table-cell></table:table-row>",
         {{"a1", ""}, {"a2", ""}, {"7", "b3"}}},
        // Empty covered cells hold their places and nothing more.
        {"<table:table-row><table:covered-table-cell table:number-columns-repeated=\"2\"/>"
         "<table:table-cell><text:p>c3</text:p></table:table-cell></table:table-row>",
         {{"a1", "", ""}, {"a2", "", ""}, {"", "", "c3"}}},
        {"<table:table-row><table:covered-table-cell/></table:table-row>", {{"a1"}, {"a2"}}},
    };
    for (const Case& c : cases) {
        const auto read = read_rows(a2_over_two_rows + c.rows + filler);
        ASSERT_TRUE(read) << c.rows << ": " << read.error().message();
        EXPECT_EQ(read->rows, c.expected) << c.rows;
    }
}

TEST(OdsCells, ParagraphWhiteSpaceCollapsesAsInEveryOdfReader) {
    // A null text marks the one case whose expected value is too long to write out; the loop
    // builds it.
    struct Case {
        const char* paragraphs;
        const char* text;
    };
    // Plain white space shrinks to one blank, while text:s adds blanks that stay: count 2 and one
    // plain blank make three between a and b. Blanks that open a paragraph are dropped, and so is
    // the white space between paragraphs, which are joined by one line feed. A tab or line break
    // does not swallow the blank after it.
    const Case cases[] = {
        {"<text:p>a  b\n\t c</text:p>", "a b c"},
        {"<text:p>a <text:s/>b</text:p>", "a  b"},  // how writers keep a second space
        {"<text:p>a<text:s text:c=\"2\"/> b</text:p>", "a   b"},
        {"<text:p>a</text:p>\n  <text:p>  b</text:p>", "a\nb"},
        {"<text:p>a<text:tab/> <text:line-break/> b</text:p>", "a\t \n b"},
        // Spaces before any content are trimmed whatever white space comes first.
        {"<text:p>\u3000<text:s text:c=\"6000\"/>x<text:s text:c=\"6000\"/>y</text:p>", nullptr},
    };
    for (const Case& c : cases) {
        const auto read = read_rows(std::string("<table:table-row><table:table-cell office:value-type=\"string\">") +
                                    c.paragraphs + "</table:table-cell></table:table-row>" + filler);
        ASSERT_TRUE(read) << c.paragraphs << ": " << read.error().message();
        // Text is held to 5000 characters: x and 4999 of the 6000 blanks after it, so y falls
        // away. The leading blanks must go before the cut; counted against the limit, they would
        // fill it and x would be lost.
        const std::string expected = c.text ? c.text : "x" + std::string(4999, ' ');
        EXPECT_EQ(read->rows, std::vector<Row>{{expected}}) << c.paragraphs;
    }
}

// Empty rows and columns around the values are dropped, those between values kept. In the second
// case the three leading empty rows vanish and the two in the middle stay; its first two columns
// stay as well, because the last row has its 7 in the first one.
TEST(OdsRepeats, HonouredWithoutExpandingEmptyOnes) {
    struct Case {
        const char* what;
        std::string rows;
        std::vector<Row> expected;
    };
    // Has no paragraph, so the 7 can come from the attribute alone.
    const std::string value = "<table:table-cell office:value-type=\"float\" office:value=\"7\"/>";
    const Case cases[] = {
        {"repeated columns and rows",
         "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell/>"
         "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\"><text:p>x</text:p></table:table-cell>"
         "</table:table-row>" +
             filler,
         {{"x", "x"}, {"x", "x"}}},
        {"values after a repeated empty block",
         "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell table:number-columns-repeated=\"5\"/></table:table-row>"
         "<table:table-row><table:table-cell table:number-columns-repeated=\"2\"/>" +
             value +
             "</table:table-row>"
             "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell/></table:table-row>"
             "<table:table-row>" +
             value + "</table:table-row>" + filler,
         {{"", "", "7"}, {"", "", ""}, {"", "", ""}, {"7", "", ""}}},
        {"rows inside groups and header rows",
         "<table:table-header-rows><table:table-row>" + value +
             "</table:table-row></table:table-header-rows>"
             "<table:table-row-group><table:table-rows><table:table-row>" +
             value +
             "</table:table-row></table:table-rows>"
             "</table:table-row-group>" +
             filler,
         {{"7"}, {"7"}}},
        {"spaces counted in the billions",
         "<table:table-row><table:table-cell office:value-type=\"string\"><text:p><text:s text:c=\"4000000000\"/>a"
         "<text:s text:c=\"4000000000\"/>b</text:p></table:table-cell></table:table-row>" +
             filler,
         {{"a" + std::string(4999, ' ')}}},
    };
    for (const Case& c : cases) {
        // The filler repeats more than a million rows and one case asks for four billion blanks
        // twice. Writing those out would take far longer than the two seconds allowed, so the
        // clock shows that counts are handled without expanding them.
        const auto started = std::chrono::steady_clock::now();
        const auto read = read_rows(c.rows);
        ASSERT_TRUE(read) << c.what << ": " << read.error().message();
        EXPECT_EQ(read->rows, c.expected) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.what;
    }
}

// Repeats of real values cannot be skipped like empty ones, so they have to be refused before they
// are written out, each with the error of the limit it breaks.
TEST(OdsRepeats, HugeRepeatsOfValuesFailWithoutExpanding) {
    // 5000 characters, which is the most a cell keeps, so cutting does not make the text shorter.
    const std::string text = "<text:p>" + std::string(5000, 'y') + "</text:p>";
    struct Case {
        const char* what;
        std::string rows;
        CoreError error;
    };
    // The last case stays within the row and column limits, with 5001 rows including a header and
    // 256 columns. It is refused for its total size: 5001 x 256 cells of 5000 characters come to
    // about 6.4 billion.
    const Case cases[] = {
        {"a value row a million times",
         "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell office:value-type=\"float\" "
         "office:value=\"1\"/></table:table-row>",
         CoreError::too_many_rows(5000)},
        {"a value a million columns wide",
         "<table:table-row><table:table-cell table:number-columns-repeated=\"1000000\" office:value-type=\"float\" "
         "office:value=\"1\"/></table:table-row>",
         CoreError::invalid_input("too many columns (maximum 256)")},
        {"a long text over the largest range the table accepts",
         "<table:table-row table:number-rows-repeated=\"5001\"><table:table-cell table:number-columns-repeated=\"256\" "
         "office:value-type=\"string\">" +
             text + "</table:table-cell></table:table-row>",
         CoreError::excel_read("sheet too large to read")},
    };
    for (const Case& c : cases) {
        const auto read = read_rows(c.rows + filler);
        // Has to come before the comparison, since error() is meant for a result that holds no
        // value.
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error(), c.error) << c.what;
    }
}

TEST(OdsSheets, NamesAndWhatIsNoSpreadsheet) {
    // The first sheet has no rows yet must still be listed, with its entity decoded to "&". If it
    // were skipped, index 1 would no longer mean "Archive".
    const std::string bytes = ods_bytes(
        table("Contacts &amp; more", "") +
        table(
            "Archive",
            "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>B</text:p></table:table-cell></table:table-row>"));
    const auto read = read_spreadsheet(bytes, 1);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->sheets, (std::vector<std::string>{"Contacts & more", "Archive"}));
    EXPECT_EQ(read->rows, std::vector<Row>{{"B"}});
    // Indexes start at 0, so with two sheets 2 is the first one out of range.
    EXPECT_EQ(read_spreadsheet(bytes, 2).error(), CoreError::invalid_input("sheet does not exist"));
    // The content is well-formed here, so the mimetype by itself decides that this is no
    // spreadsheet.
    const auto text_document = read_spreadsheet(ods_bytes("", "application/vnd.oasis.opendocument.text"), 0);
    EXPECT_EQ(text_document.error(), CoreError::excel_read("Cannot detect file format"));
    // The row and cell are left open, so the closing table tag does not match. Such XML gets the
    // same error as an unknown format, not a partly read sheet.
    const auto damaged = read_spreadsheet(ods_bytes(table("S", "<table:table-row><table:table-cell>")), 0);
    EXPECT_EQ(damaged.error(), CoreError::excel_read("Cannot detect file format"));
    // The sheet is read while the sheets are listed: damage in a later one still keeps the file shut.
    const std::string later = ods_bytes(table("A",
                                              "<table:table-row><table:table-cell office:value-type=\"string\">"
                                              "<text:p>A</text:p></table:table-cell></table:table-row>") +
                                        table("B", "<table:table-row><table:table-cell>"));
    EXPECT_EQ(read_spreadsheet(later, 0).error(), CoreError::excel_read("Cannot detect file format"));
}
