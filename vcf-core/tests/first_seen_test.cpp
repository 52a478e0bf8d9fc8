#include "analysis/first_seen.hpp"

#include <gtest/gtest.h>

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
