#include "analysis/first_seen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcf_core;

// Few hashes for many items: every probe runs past other items, and the
// table grows several times from its smallest size.
TEST(FirstSeen, FindsTheEarliestEqualItemThroughCollisionsAndGrowth) {
    std::vector<int> values;
    for (int i = 0; i < 5000; ++i) values.push_back(i % 700);
    FirstSeen seen(0);
    for (std::uint32_t i = 0; i < values.size(); ++i) {
        auto same = [&](std::uint32_t earlier) { return values[earlier] == values[i]; };
        const std::uint32_t found = seen.find_or_add(static_cast<std::uint64_t>(values[i] % 7), i, same);
        ASSERT_EQ(found, i < 700 ? i : i % 700) << i;
    }
}

// Every byte counts, the last ones too, whether they fall in a full word
// of eight or in the tail; and a trailing NUL makes another text.
TEST(TextHash, EachByteOfTextsOfEveryLengthChangesTheHash) {
    for (std::size_t size = 1; size <= 24; ++size) {
        const std::string base(size, 'a');
        for (std::size_t at = 0; at < size; ++at) {
            std::string changed = base;
            changed[at] = 'b';
            EXPECT_NE(text_hash(changed), text_hash(base)) << size << " " << at;
        }
        EXPECT_NE(text_hash(base + std::string(1, '\0')), text_hash(base)) << size;
    }
    EXPECT_NE(text_hash(std::string(1, '\0')), text_hash(""));
    EXPECT_NE(text_hash("ab", 1), text_hash("ab", 2));
}
