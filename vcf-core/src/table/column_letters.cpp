/*
 * Names columns in spreadsheet letters, for one zero-based index or a range that excludes its end.
 */
#include <algorithm>

#include "vcf_core/table.hpp"

namespace vcf_core {

std::string column_letters(std::uint64_t index) {
    std::string out;
    for (;;) {
        out.push_back(static_cast<char>('A' + index % 26));
        if (index < 26) break;
        // No letter means zero, hence the minus one: 26 gives 'A', then index 0 gives 'A', so
        // "AA".
        index = index / 26 - 1;
    }
    std::ranges::reverse(out);
    return out;
}

Row column_letters(std::uint64_t from, std::uint64_t to) {
    Row out;
    if (to <= from) return out;
    out.reserve(to - from, (to - from) * 2);
    for (std::uint64_t i = from; i < to; ++i) out.push_back(column_letters(i));
    return out;
}

}  // namespace vcf_core
