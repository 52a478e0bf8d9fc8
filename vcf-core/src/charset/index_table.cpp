/*
 * Finds a pointer's code point by binary search for the last run that starts at or before it;
 * pointers between runs give 0.
 */
#include "charset/index_table.hpp"

#include <algorithm>

namespace vcf_core {

char32_t index_code_point(const IndexTable& index, std::uint32_t pointer) {
    auto run = std::ranges::upper_bound(index.runs, pointer, {}, &IndexRun::first);
    if (run == index.runs.begin()) return 0;
    --run;
    if (pointer - run->first >= run->length) return 0;
    const std::uint32_t at = run->at + (pointer - run->first);
    const char32_t code_point = index.code_points[at];
    // Code points are stored in 16 bits; a set bit in plane2 moves one to U+20000 and up.
    if (code_point != 0 && !index.plane2.empty() && ((index.plane2[at / 32] >> (at % 32)) & 1) != 0)
        return code_point + 0x20000;
    return code_point;
}

}  // namespace vcf_core
