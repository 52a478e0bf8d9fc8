#include "vcf_core/row.hpp"

#include <gtest/gtest.h>

#include <string>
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
