/*
 * Checks that a Row acts as a list of separate strings although its cells are spans of a text
 * buffer that several rows may share. Rows are built cell by cell, from lists and over a common
 * Cells object, then copied, moved and extended.
 */
#include "vcf_core/row.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using vcf_core::Row;

TEST(Row, KeepsEveryCellWhereItEnds) {
    Row row;
    EXPECT_TRUE(row.empty());
    row.reserve(4, 3);
    for (const char* cell : {"", "ab", "", "c"}) row.push_back(cell);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0], "");
    EXPECT_EQ(row[1], "ab");
    EXPECT_EQ(row[2], "");
    EXPECT_EQ(row.back(), "c");
    std::vector<std::string> seen;
    for (const std::string_view cell : row) seen.emplace_back(cell);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "ab", "", "c"}));
    EXPECT_EQ(row, Row(seen));
}

TEST(Row, EqualOnlyCellForCell) {
    struct Case {
        Row a, b;
        bool equal;
    };
    const Case cases[] = {
        {{"ab", ""}, {"ab", ""}, true},
        {{}, {}, true},
        {{"ab", ""}, {"a", "b"}, false},  // the same text, cut elsewhere
        {{"ab"}, {"ab", ""}, false},      // a trailing empty cell counts
        {{}, {""}, false},
        {{"a", "b"}, {"b", "a"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << testing::PrintToString(c.a);
}

// Rows made over one buffer read their own cells; one that grows leaves the
// buffer to the others.
TEST(Row, RowsSharingCellsStayApart) {
    auto cells = std::make_shared<Row::Cells>();
    cells->text = "  a;bc;d  ";
    // A span is a start and an exclusive end offset: {4, 6} cuts "bc" out of the text.
    cells->spans = {{2, 3}, {4, 6}, {7, 8}};
    const Row first(cells, 0, 2);
    Row second(cells, 2, 1);
    // From here on the rows alone keep the buffer alive.
    cells.reset();
    EXPECT_EQ(first, (Row{"a", "bc"}));
    EXPECT_EQ(second, Row{"d"});
    Row copy = first;
    copy.push_back("e");
    second.push_back("f");
    EXPECT_EQ(first, (Row{"a", "bc"}));
    EXPECT_EQ(copy, (Row{"a", "bc", "e"}));
    EXPECT_EQ(second, (Row{"d", "f"}));
    Row alone(std::make_shared<Row::Cells>(Row::Cells{"ab", {{0, 1}, {1, 2}}}), 0, 1);  // not at the end
    // The argument is a view into the row's own text, so push_back must cope with a source that
    // its own growth may move.
    alone.push_back(alone[0]);
    EXPECT_EQ(alone, (Row{"a", "a"}));
    Row moved = std::move(copy);
    EXPECT_EQ(moved, (Row{"a", "bc", "e"}));
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from row is empty
    copy.push_back("g");
    EXPECT_EQ(copy, Row{"g"});
}
