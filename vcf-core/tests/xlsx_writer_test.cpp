/*
 * Checks the XLSX writer from the outside: sheets go through write_workbook(), and the bytes are
 * unpacked and parsed again by xlsx_probe, so a mistake in the writer cannot hide in a matching
 * reader. Escaping and display width are also tested directly, as both shape what ends up in the
 * package. Further tests compare whole packages byte for byte, between held and made rows and
 * between time zones. The last one goes through what is refused and the limits that still pass.
 */
#include "excel/xlsx_writer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "xlsx_probe.hpp"

using namespace vcf_core;

TEST(XlsxEscape, MarkupControlCharactersAndLiteralEscapes) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A raw CR would be read back as a line feed, so it is written as a reference. Other control
    // characters, and U+FFFE and U+FFFF, have no place in XML and take the _xHHHH_ form. A text
    // that already looks like that form gets its first underscore escaped, or it would be read
    // back as a character; without four hex digits and the closing underscore it stays as it is.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a & b <c> \"d\" 'e'", "a &amp; b &lt;c&gt; &quot;d&quot; 'e'"},
        {"tab\tand\nline", "tab\tand\nline"},
        {"cr\r", "cr&#13;"},
        {std::string("nul\0!", 5), "nul_x0000_!"},
        {"\x01\x1F\x0B", "_x0001__x001F__x000B_"},
        {"_x0041_", "_x005F_x0041_"},
        {"_x00e9_ and _x12G4_ and _x123_", "_x005F_x00e9_ and _x12G4_ and _x123_"},
        {"_x0041", "_x0041"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", "_xFFFE__xFFFF_\xEF\xBF\xBD"},  // U+FFFD stays
        {"Привет 世界 \xF0\x9F\x98\x80", "Привет 世界 \xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        std::string out;
        // Starts from an empty string; the loop below starts from "kept " to show that the
        // function appends and leaves what is there.
        xlsx::append_escaped(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
    // Each case again at every place in a long run of plain text, so that it
    // falls at each byte of an eight-byte step, and with one more run after it.
    for (const Case& c : cases) {
        for (std::size_t before = 0; before < 20; ++before) {
            const std::string lead(before, 'a');
            // The tail shrinks as the lead grows, so the plain text around the case adds up to the
            // same length each time while the case moves through it. The last character takes two
            // bytes.
            const std::string tail = "b" + std::string(19 - before, 'c') + "\xD0\x96";
            std::string out = "kept ";
            xlsx::append_escaped(out, lead + c.in + tail);
            EXPECT_EQ(out, "kept " + lead + c.out + tail) << c.in << " after " << before;
        }
    }
}

TEST(XlsxWidth, EastAsianWideCharactersCountTwo) {
    struct Case {
        const char* text;
        std::size_t width;
    };
    // Half-width katakana count one each, full-width letters and the emoji two. A combining accent
    // counts one of its own, so the e with its accent gives 2.
    const Case cases[] = {
        {"", 0},     {"Phone", 5}, {"Привет", 6},    {"李小龍", 6},
        {"ＡＢ", 4}, {"ｱｲ", 2},    {"e\xCC\x81", 2}, {"\xF0\x9F\x98\x80", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(xlsx::display_width(c.text), c.width) << c.text;
}

TEST(XlsxWriter, ColumnWidthsFitTheWidestLine) {
    const std::string long_text(400, 'w');
    const xlsx::Sheet sheet{"S",
                            {
                                {"ab", "", "x"},
                                {"abcdef", "", "short\na much longer line\nmid"},
                                {"李小龍", "", long_text},
                                {"", "", ""},
                            },
                            0};
    auto bytes = xlsx::write_workbook(sheet);
    ASSERT_TRUE(bytes) << bytes.error();
    const auto book = xlsx_probe::read(*bytes);
    // No text in column B: it keeps the default width.
    EXPECT_EQ(book.widths, (std::vector<std::pair<std::size_t, double>>{{0, 8}, {2, 255}}));

    // Lines are measured one by one: "a much longer line" has 18 characters and gives 20, where
    // the whole text would give more.
    const xlsx::Sheet lines{"S", {{"short\na much longer line\nmid"}}, 0};
    EXPECT_EQ(xlsx_probe::read(*xlsx::write_workbook(lines)).widths,
              (std::vector<std::pair<std::size_t, double>>{{0, 20}}));
}

TEST(XlsxWriter, PackageIsCompleteAndEveryPartParses) {
    const xlsx::Sheet sheet{"Contacts", {{"A", "B"}, {"", "x & y"}, {"A"}}, 1};
    auto bytes = xlsx::write_workbook(sheet);
    ASSERT_TRUE(bytes) << bytes.error();
    const auto book = xlsx_probe::read(*bytes);
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                             "xl/styles.xml", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        ASSERT_TRUE(book.parts.contains(part)) << part;
        pugi::xml_document doc;
        // Also catches a part the package lacks: the probe's read() may have entered it as an
        // empty text, which does not parse.
        EXPECT_TRUE(doc.load_string(book.parts.at(part).c_str())) << part;
    }
    EXPECT_EQ(book.parts.size(), 7u);
    EXPECT_EQ(book.sheet_name, "Contacts");
    EXPECT_EQ(book.grid(), (std::vector<std::vector<std::string>>{{"A", "B"}, {"", "x & y"}, {"A"}}));
    // The empty text in A2 is not written as a cell at all, which the grid alone would not show.
    EXPECT_FALSE(book.cell(1, 0));
    // One header row is asked for, so the pane is split below row 1 and the part that scrolls
    // begins at A2.
    EXPECT_EQ(book.frozen_top_left, "A2");
    EXPECT_EQ(book.y_split, 1);
    EXPECT_EQ(book.x_split, 0);
    // Shared strings are filed once: "A" twice, one entry.
    EXPECT_NE(book.parts.at("xl/sharedStrings.xml").find(R"(count="4" uniqueCount="3")"), std::string::npos);
    // The range takes in the widest row, B, although the last row ends at A.
    EXPECT_NE(book.parts.at("xl/worksheets/sheet1.xml").find(R"(<dimension ref="A1:B3"/>)"), std::string::npos);
}

TEST(XlsxWriter, ManyTextsEachReadBackInItsCell) {
    // Enough distinct texts for the string index to grow several times,
    // with repeats filed before and after each growth.
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i) texts.push_back("text " + std::to_string(i));
    xlsx::Sheet sheet{"S", {}, 0};
    std::vector<std::vector<std::string>> expected;
    for (std::size_t r = 0; r < 3000; ++r) {
        // 7 and 1500 have no common factor, so r * 7 passes through all 1500 texts before it
        // starts again, and rows r and r + 1500 name the same one. Every fifth row leaves it out,
        // and since 1500 is a multiple of 5 the same 300 texts are left out both times; 1200
        // remain.
        const std::string& repeated = texts[(r * 7) % 1500];
        const std::string& fresh = texts[1500 + r];
        if (r % 5 == 4) {
            sheet.rows.push_back({"", fresh});
            expected.push_back({"", fresh});
        } else {
            sheet.rows.push_back({repeated, fresh, repeated});
            expected.push_back({repeated, fresh, repeated});
        }
    }
    auto bytes = xlsx::write_workbook(sheet);
    ASSERT_TRUE(bytes) << bytes.error();
    const auto book = xlsx_probe::read(*bytes);
    EXPECT_EQ(book.grid(), expected);
    // Each text filed once: 1200 repeated ones, 3000 seen once.
    EXPECT_NE(book.parts.at("xl/sharedStrings.xml").find(R"(count="7800" uniqueCount="4200")"), std::string::npos);
}

TEST(XlsxWriter, MadeRowsGiveTheBytesOfTheHeldRows) {
    const xlsx::Sheet held{"Contacts", {{"A", "B"}, {}, {"", "x & y"}, {"", ""}, {"A"}}, 1};
    std::vector<std::size_t> asked;
    // The numbers 2 and 4 match the held rows: the widest has two cells, and four cells are not
    // empty. They are given beforehand because the rows are only made when the function is called.
    const xlsx::MadeSheet made{"Contacts", held.rows.size(), 2, 4, 1, [&](std::size_t r) -> const xlsx::Cells& {
                                   asked.push_back(r);
                                   return held.rows[r];
                               }};
    auto bytes = xlsx::write_workbook(made);
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(*bytes, xlsx::write_workbook(held));
    // Each row is asked for once and in order, empty ones included, so the maker need not be able
    // to go back.
    EXPECT_EQ(asked, (std::vector<std::size_t>{0, 1, 2, 3, 4}));

    const xlsx::Cells wide = {"a", "b", "c"};
    // The row has three cells where two columns were declared; the writer refuses it instead of
    // going past the declared range.
    const xlsx::MadeSheet too_wide{"S", 1, 2, 2, 0, [&](std::size_t) -> const xlsx::Cells& { return wide; }};
    EXPECT_FALSE(xlsx::write_workbook(too_wide));
}

TEST(XlsxWriter, SameSheetSameBytesInAnyTimeZone) {
    const xlsx::Sheet sheet{"Contacts", {{"Name"}, {"Ann"}}, 0};
    const auto first = xlsx::write_workbook(sheet);
    ASSERT_TRUE(first);
    const char* old = std::getenv("TZ");
    // A copy, because setenv() below may make the pointer from getenv() invalid.
    const std::string saved = old ? old : "";
    for (const char* zone : {"UTC0", "EST5EDT", "JST-9", "NZST-12NZDT"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        // Zip entries carry a local time without a zone, so a time converted through the zone of
        // the process would change the bytes.
        EXPECT_EQ(xlsx::write_workbook(sheet), first) << zone;
    }
    // The zone belongs to the whole process. It is put back, or removed if there was none, so that
    // later tests run as they would have without this one.
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

TEST(XlsxWriter, RefusesWhatAWorkbookCannotHold) {
    struct Case {
        const char* what;
        xlsx::Sheet sheet;
    };
    const std::string too_long(32768, 'x');
    // C3 announces a two-byte character and "(" cannot be its second byte. The cases with repeats
    // make sure that a text is still checked when others were filed before it or when the bad text
    // itself comes twice.
    const Case cases[] = {
        {"empty sheet name", {"", {{"a"}}, 0}},
        {"sheet name too long", {std::string(32, 'n'), {{"a"}}, 0}},
        {"sheet name with a slash", {"a/b", {{"a"}}, 0}},
        {"cell of 32768 characters", {"S", {{too_long}}, 0}},
        {"invalid UTF-8", {"S", {{"\xC3("}}, 0}},
        {"too many columns", {"S", {xlsx::Cells(16385, "x")}, 0}},
        {"invalid UTF-8 after repeated texts", {"S", {{"a", "a"}, {"a", "\xC3("}}, 0}},
        {"invalid UTF-8 in two cells", {"S", {{"\xC3(", "b"}, {"\xC3("}}, 0}},
        {"a long cell seen twice", {"S", {{"a", too_long}, {too_long}}, 0}},
    };
    for (const Case& c : cases) {
        auto bytes = xlsx::write_workbook(c.sheet);
        EXPECT_FALSE(bytes) << c.what;
        if (!bytes) {
            EXPECT_FALSE(bytes.error().empty()) << c.what;
        }
    }
    // Of several bad cells the first one in reading order is reported, repeated texts or not.
    const struct {
        xlsx::Sheet sheet;
        std::string_view said;
    } firsts[] = {
        {{"S", {{"ok", "ok"}, {"ok", "\xC3(", too_long}}, 0}, "UTF-8"},
        {{"S", {{"ok", too_long}, {too_long, "\xC3("}}, 0}, "32767"},
        {{"S", {{"\xC3(", too_long}, {"\xC3("}}, 0}, "UTF-8"},
    };
    for (const auto& f : firsts) {
        auto bytes = xlsx::write_workbook(f.sheet);
        ASSERT_FALSE(bytes) << f.said;
        EXPECT_NE(bytes.error().find(f.said), std::string::npos) << bytes.error();
    }
    // The limits themselves pass: 31 characters of name, 32767 of text (counted in characters).
    EXPECT_TRUE(xlsx::write_workbook({std::string(31, 'n'), {{std::string(32767, 'x')}}, 0}));
    std::string wide;
    for (int i = 0; i < 32767; ++i) wide += "\xD0\x96";  // 65534 bytes, 32767 characters
    EXPECT_TRUE(xlsx::write_workbook({"S", {{wide}}, 0}));
}
