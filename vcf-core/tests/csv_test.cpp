/*
 * Pins down how raw CSV bytes turn into rows of trimmed UTF-8 cells. Most cases go through
 * read_csv, which has to decode the input, pick one delimiter from the first line, split records,
 * and clean and shorten cells before blank records are dropped and the rest counted. The lower
 * steps are also called directly: detect_csv_delimiter, read_csv_rows with its column bound, and
 * csv_record_cells. The tables compare whole results, so a change in one step can show up under a
 * label about another.
 */
#include "vcf_core/csv.hpp"

#include <gtest/gtest.h>

#include <random>

#include "table/csv_rows.hpp"
#include "vcf_core/table.hpp"
#include "vcf_core/utf8.hpp"

using namespace vcf_core;
using namespace std::literals;
using Rows = std::vector<Row>;

namespace {

// A failed read is recorded without stopping the test, and the empty result lets the caller's own
// comparison run and name the case.
Rows read_ok(std::string_view content) {
    auto rows = read_csv(content);
    EXPECT_TRUE(rows.has_value()) << content;
    return rows ? *rows : Rows{};
}

// The separator follows each line, the last one included, so a blank-line separator also leaves
// blanks at the end of the text.
std::string lines(std::size_t count, std::string_view line, std::string_view between = "") {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out.append(line).append("\n").append(between);
    return out;
}

}  // namespace

TEST(CsvDelimiter, MostFrequentWithTiesInOrder) {
    struct Case {
        std::string line;
        char delimiter;
    };
    // Equal counts are settled in the order comma, semicolon, tab. In the seventh line two tabs
    // meet two semicolons and the semicolon wins; with one semicolon fewer the tab wins by count.
    // With no delimiter at all the answer is a comma.
    const Case cases[] = {
        {"Name;Phone;Email", ';'},
        {"Name,Phone;Email", ','},
        {"Name\tPhone", '\t'},
        {"Name", ','},
        {"", ','},
        {";\t", ';'},
        {"\t\t;;,", ';'},
        {"\t\t;,", '\t'},
        {"\"a,b,c\";x;y", ','},  // quoted commas count too
    };
    for (const Case& c : cases) EXPECT_EQ(detect_csv_delimiter(c.line), c.delimiter) << c.line;
}

TEST(CsvRead, Dialect) {
    struct Case {
        const char* what;
        std::string in;
        Rows out;
    };
    // The delimiter comes from the first physical line, even when a quoted field runs past it. In
    // the case with f and g, that line is "a,b with one comma and no semicolon, so the comma
    // splits the file and every later semicolon stays as cell text. An empty first line gives the
    // comma too, which is why Name;Phone then remains one cell.
    const Case cases[] = {
        {"semicolons", "Name;Phone\nAnna;123", {{"Name", "Phone"}, {"Anna", "123"}}},
        {"rows of different lengths", "a,b,c\nd", {{"a", "b", "c"}, {"d"}}},
        {"trailing delimiter adds a field", "a;b;\nc;d", {{"a", "b", ""}, {"c", "d"}}},
        {"tab", "a\tb\n", {{"a", "b"}}},
        {"other delimiters are text", "a;b,c;d", {{"a", "b,c", "d"}}},
        {"CR LF", "a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"lone CR", "a;b\rc;d", {{"a", "b"}, {"c", "d"}}},
        {"CR CR LF", "a;b\r\r\nc;d", {{"a", "b"}, {"c", "d"}}},
        {"LF CR", "a\n\rb", {{"a"}, {"b"}}},
        {"blank and delimiter-only lines", "a;b\n\n   \n;;;\n \t; ;\nc;d", {{"a", "b"}, {"c", "d"}}},
        {"quoted delimiter and doubled quote", "\"a;b\";\"say \"\"hi\"\"\"", {{"a;b", "say \"hi\""}}},
        {"quoted line feed", "\"line1\nline2\",x\ny", {{"line1\nline2", "x"}, {"y"}}},
        {"quoted CR LF becomes LF", "\"line1\r\nline2\"", {{"line1\nline2"}}},
        {"quoted lone CR becomes LF", "\"a\rb\",c", {{"a\nb", "c"}}},
        {"quoted CR CR LF becomes two LF", "\"a\r\r\nb\"", {{"a\n\nb"}}},
        {"text after closing quote ends at a CR", "\"ab\"cd\re", {{"abcd"}, {"e"}}},
        {"unclosed quote keeps its line ends as LF", "\"a\r\nb\rc", {{"a\nb\nc"}}},
        {"text after closing quote appended", "\"ab\"cd;e", {{"abcd", "e"}}},
        {"blank after closing quote trimmed", "\"ab\" ;e", {{"ab", "e"}}},
        {"quote inside a field is text", "ab\"c;d", {{"ab\"c", "d"}}},
        {"blank before quote: not quoted", " \"x\";y", {{"\"x\"", "y"}}},
        {"quote after closing quote is text", "\"ab\"c\"d;e", {{"abc\"d", "e"}}},
        {"unclosed quote runs to the end", "a;\"b;c\nd;e", {{"a", "b;c\nd;e"}}},
        {"lone quote", "\"", {}},
        {"quoted blanks trimmed", "\"  Anna  \"", {{"Anna"}}},
        {"empty quoted fields", "\"\";\"\"\nx", {{"x"}}},
        {"no escape, no comments", "#a\\;b\\\n#c", {{"#a\\", "b\\"}, {"#c"}}},
        {"empty first line decides the delimiter", "\nName;Phone\nAnna;1", {{"Name;Phone"}, {"Anna;1"}}},
        {"first line counted before a quoted line feed", "\"a,b\nc;d;e\";f;g\nh;i", {{"a,b\nc;d;e;f;g"}, {"h;i"}}},
        {"comma wins the tie", "\"Petrova, Olga\";\"123\"", {{"Petrova, Olga;\"123\""}}},
        {"NUL removed", "a\0b;\0\nc"s, {{"ab", ""}, {"c"}}},
        {"NUL-only record dropped", "\0;\0\nc"s, {{"c"}}},
        {"white space of every kind trimmed", "\xC2\xA0x\xE3\x80\x80;\xE2\x80\xA8", {{"x", ""}}},
        {"UTF-8 mark not in the first cell", "\xEF\xBB\xBFName;Phone", {{"Name", "Phone"}}},
        {"UTF-16LE",
         "\xFF\xFE"
         "a\0;\0\x1F\x04\n\0b\0"s,
         {{"a", "П"}, {"b"}}},
        {"UTF-16BE", "\xFE\xFF\0a\0,\0b"s, {{"a", "b"}}},
        {"windows-1251", "\xC8\xEC\xFF;\xD2\xE5\xEB\xE5\xF4\xEE\xED", {{"Имя", "Телефон"}}},
        {"empty", "", {}},
        {"blank lines only", "\n\r\n  \n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_ok(c.in), c.out) << c.what;
}

// The limit counts characters of the cleaned cell, not bytes of the input.
TEST(CsvRead, CellsCutTo5000CharactersAfterTrimming) {
    const std::string long_cell(6000, 'x');
    EXPECT_EQ(read_ok(long_cell), (Rows{{std::string(5000, 'x')}}));
    // Cutting before trimming would keep 300 blanks and just 4,700 letters; the expected 5,000
    // letters prove the order.
    const std::string padded = std::string(300, ' ') + std::string(5000, 'y') + "   ";
    EXPECT_EQ(read_ok(padded), (Rows{{std::string(5000, 'y')}}));
    std::string cyrillic;
    // This letter takes two bytes in UTF-8, so 5,001 of them are 10,002 bytes. A limit in bytes
    // would keep 2,500 letters, and the next cell shows that the cut does not disturb the rest of
    // the row.
    for (int i = 0; i < 5001; ++i) cyrillic += "Ж";
    const Rows rows = read_ok(cyrillic + ";a");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(utf8::length(rows[0][0]), 5000u);
    EXPECT_EQ(rows[0][1], "a");
}

// Delimiters, line ends and NUL bytes at every offset of the eight-byte steps.
TEST(CsvRead, FieldsOfEveryLength) {
    const std::string_view ends[] = {"\n", "\r\n", "\r"};
    std::string text;
    Rows expected;
    // Lengths 0 to 17 go past two full steps of eight, so a field can end at each position within
    // a step.
    for (std::size_t a = 0; a < 18; ++a) {
        for (std::size_t b = 0; b < 18; ++b) {
            // The sum of both lengths picks the line end, so the three kinds alternate from row to
            // row and must mix freely in one text.
            text += std::string(a, 'x') + ';' + std::string(b, 'y') + ";z" + std::string(ends[(a + b) % 3]);
            expected.push_back({std::string(a, 'x'), std::string(b, 'y'), "z"});
        }
    }
    EXPECT_EQ(read_ok(text), expected);
    // NUL bytes join only after the text without them has been checked, and the same long input is
    // then read again. One NUL sits in a plain field and one in a quoted field, and the last row
    // has no line end.
    text += "n\0ul;\"q\0;\";end"s;
    expected.push_back({"nul", "q;", "end"});
    EXPECT_EQ(read_ok(text), expected);
}

TEST(CsvRead, RowLimit) {
    struct Case {
        const char* what;
        std::string in;
        std::size_t rows;  // 0: TooManyRows
    };
    // The reported maximum is 10,000, yet 10,001 rows pass: one row is allowed on top of it. Blank
    // and delimiter-only records must be dropped before counting, or the third case would fail.
    const Case cases[] = {
        {"10,001 rows", lines(10001, "a;b"), 10001},
        {"10,002 rows", lines(10002, "a;b"), 0},
        {"blank lines do not count", lines(10001, "a;b", ";;\n\n \r\n"), 10001},
        {"10,002 rows with blanks between", lines(10002, "a;b", ";;\n\n"), 0},
    };
    for (const Case& c : cases) {
        const auto got = read_csv(c.in);
        if (c.rows) {
            ASSERT_TRUE(got.has_value()) << c.what;
            EXPECT_EQ(got->size(), c.rows) << c.what;
        } else {
            ASSERT_FALSE(got.has_value()) << c.what;
            EXPECT_EQ(got.error(), CoreError::too_many_rows(10000)) << c.what;
        }
    }
}

// A row wider than the bound is refused without a field per delimiter being kept,
// and content past the bound still makes the row count.
TEST(CsvRead, RowsWiderThanTheBoundAreCountedNotKept) {
    struct Case {
        const char* what;
        std::string in;
        std::size_t width;
        std::size_t rows;
    };
    const std::string blanks(299, ',');
    // One leading cell plus 255 commas makes exactly 256 fields. A wider row is reported as width
    // 257, one past the bound, however wide it really is, and no rows come back. Blank fields
    // alone do not widen a row: in the last case the long second record is dropped as blank,
    // leaving width 1 and one row.
    const Case cases[] = {
        {"256 fields are kept", "a" + std::string(255, ','), 256, 1},
        {"a million delimiters", "a" + std::string(1'000'000, ',') + "\nb,c", 257, 0},
        {"content only past the bound", "a\n" + blanks + ",x", 257, 0},
        {"content past a blank field past the bound", "a\n" + blanks + ", ,,x,", 257, 0},
        {"nothing but blanks past the bound", "a\n" + blanks + ", ,", 1, 1},
    };
    for (const Case& c : cases) {
        const auto got = read_csv_rows(c.in, limits::max_columns);
        ASSERT_TRUE(got.has_value()) << c.what;
        EXPECT_EQ(got->width, c.width) << c.what;
        EXPECT_EQ(got->rows.size(), c.rows) << c.what;
        // The same bytes go through the public reader, where a width above the bound has to become
        // an error instead of an empty table.
        const auto table = read_table("wide.csv", c.in, {});
        if (c.width > limits::max_columns) {
            ASSERT_FALSE(table.has_value()) << c.what;
            EXPECT_EQ(table.error(), CoreError::invalid_input("too many columns (maximum 256)")) << c.what;
        }
    }
}

TEST(CsvRead, RecordCellsCleanEveryField) {
    // The sv suffix keeps the NUL inside the third field; a plain literal would end there.
    // Carriage return and NUL both vanish within a field, and the last field holds U+0085 between
    // blanks, which is trimmed as white space.
    const CsvRecord record{{"  a ", "", "b\r\0c"sv, " \xC2\x85 "}};
    EXPECT_EQ(csv_record_cells(record), (Row{"a", "", "bc", ""}));
}

// Arbitrary bytes are a CSV like any other: valid UTF-8 out, no crash, and
// cells no longer than the input.
TEST(CsvRead, ArbitraryBytes) {
    // The fixed seed gives the same inputs on each run, so a failing round can be repeated.
    std::mt19937 gen(7);
    // The quote is listed twice to be drawn twice as often. The last two bytes can form a UTF-16
    // mark at the start, which sends a round through that decoder.
    const char alphabet[] = {'"', '"', ';', ',', '\t', '\n', '\r', '\0', ' ', 'a', '\x80', '\xC3', '\xFF', '\xFE'};
    for (int round = 0; round < 2000; ++round) {
        std::string in(gen() % 64, '\0');
        for (char& c : in) c = alphabet[gen() % sizeof alphabet];
        const auto rows = read_csv(in);
        ASSERT_TRUE(rows.has_value());
        std::size_t cells = 0;
        for (const Row& row : *rows) {
            EXPECT_FALSE(row.empty());
            for (const std::string_view cell : row) {
                EXPECT_TRUE(utf8::is_valid(cell));
                cells += cell.size();
            }
        }
        // One input byte can grow to three: the euro sign in windows-1251 and the replacement
        // character both take three bytes in UTF-8.
        EXPECT_LE(cells, in.size() * 3);
    }
}
