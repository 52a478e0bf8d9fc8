// Finding the first of two bytes, eight bytes at a time: the readers split
// megabytes of text at delimiters and line breaks.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vcf_core {

// The position of the first `a` or `b` in `text` from `from`, or the size of
// `text` when there is none.
inline std::size_t find_either(std::string_view text, std::size_t from, char a, char b) {
    const char* const t = text.data();
    const std::size_t n = text.size();
    std::size_t r = from;
#if defined(__SSE2__)
    const __m128i as16 = _mm_set1_epi8(a), bs16 = _mm_set1_epi8(b);
    for (; n - r >= 16; r += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + r));
        const int hit = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, as16), _mm_cmpeq_epi8(block, bs16)));
        if (hit) return r + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hit)));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highs = 0x8080808080808080u;
        const std::uint64_t as = ones * static_cast<unsigned char>(a);
        const std::uint64_t bs = ones * static_cast<unsigned char>(b);
        for (; n - r >= 8; r += 8) {
            std::uint64_t word;
            std::memcpy(&word, t + r, 8);
            const std::uint64_t x = word ^ as;
            const std::uint64_t y = word ^ bs;
            // A byte flagged only for a borrow sits above a true match, so the lowest flag is exact.
            const std::uint64_t hit = ((x - ones) & ~x & highs) | ((y - ones) & ~y & highs);
            if (hit) return r + static_cast<std::size_t>(std::countr_zero(hit) / 8);
        }
    }
    while (r < n && t[r] != a && t[r] != b) ++r;
    return r;
}

}  // namespace vcf_core
