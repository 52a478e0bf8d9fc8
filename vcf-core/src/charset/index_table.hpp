// The Encoding Standard's indexes as the multi-byte decoders read them; the
// tables themselves are generated (tables/make_tables.py).
#pragma once

#include <cstdint>
#include <span>

namespace vcf_core {

// Pointers first .. first + length - 1 have their code points from `at` on.
struct IndexRun {
    std::uint16_t first;
    std::uint16_t length;
    std::uint32_t at;
};

struct IndexTable {
    std::span<const IndexRun> runs;
    std::span<const std::uint16_t> code_points;  // 0: no entry
    std::span<const std::uint32_t> plane2;       // bit per code point: 0x20000 more
};

// One line of index gb18030 ranges.
struct RangeStart {
    std::uint32_t pointer;
    std::uint32_t code_point;
};

const IndexTable& big5_index();
const IndexTable& euc_kr_index();
const IndexTable& gb18030_index();
const IndexTable& jis0208_index();
const IndexTable& jis0212_index();
std::span<const RangeStart> gb18030_ranges();

// The index code point for `pointer`; 0 (null) when the index has none.
char32_t index_code_point(const IndexTable& index, std::uint32_t pointer);

}  // namespace vcf_core
