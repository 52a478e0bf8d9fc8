// Finding the first of two bytes, eight bytes at a time: the readers split
// megabytes of text at delimiters and line breaks.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vcf_core {

// The position of the first `a` or `b` in `text` from `from`, or the size of
// `text` when there is none.
inline std::size_t find_either(std::string_view text, std::size_t from, char a, char b) {
    const char* const t = text.data();
    const std::size_t n = text.size();
    std::size_t r = from;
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
