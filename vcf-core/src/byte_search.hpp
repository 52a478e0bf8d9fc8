// Finding the first of a few bytes, sixteen or eight bytes at a time: the
// readers split megabytes of text at delimiters and line breaks.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vcf_core {

// The position of the first byte in `text` from `from` that is one of
// `bytes` or, when `Below` is not 0, below `Below`; the size of `text` when
// there is none.
template <unsigned char Below, class... Bytes>
inline std::size_t find_below_or_any(std::string_view text, std::size_t from, Bytes... bytes) {
    static_assert(Below <= 0x80, "the word-wide test holds for bytes below 0x80");
    const auto below = [](char c) {
        if constexpr (Below > 0) return static_cast<unsigned char>(c) < Below;
        return false;
    };
    const char* const t = text.data();
    const std::size_t n = text.size();
    std::size_t r = from;
#if defined(__SSE2__)
    for (; n - r >= 16; r += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + r));
        __m128i match = _mm_setzero_si128();
        ((match = _mm_or_si128(match, _mm_cmpeq_epi8(block, _mm_set1_epi8(bytes)))), ...);
        if constexpr (Below > 0) {
            const __m128i lowest = _mm_min_epu8(block, _mm_set1_epi8(static_cast<char>(Below - 1)));
            match = _mm_or_si128(match, _mm_cmpeq_epi8(lowest, block));
        }
        const int hit = _mm_movemask_epi8(match);
        if (hit) return r + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hit)));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highs = 0x8080808080808080u;
        for (; n - r >= 8; r += 8) {
            std::uint64_t word;
            std::memcpy(&word, t + r, 8);
            // A byte flagged only for a borrow sits above a true match, so the lowest flag is exact.
            auto flags = [&](char b) {
                const std::uint64_t x = word ^ (ones * static_cast<unsigned char>(b));
                return (x - ones) & ~x & highs;
            };
            std::uint64_t hit = (flags(bytes) | ... | 0);
            if constexpr (Below > 0) hit |= (word - ones * Below) & ~word & highs;
            if (hit) return r + static_cast<std::size_t>(std::countr_zero(hit) / 8);
        }
    }
    while (r < n && !below(t[r]) && ((t[r] != bytes) && ...)) ++r;
    return r;
}

// The position of the first of `bytes` in `text` from `from`, or the size of
// `text` when there is none.
template <class... Bytes>
inline std::size_t find_any(std::string_view text, std::size_t from, Bytes... bytes) {
    return find_below_or_any<0>(text, from, bytes...);
}

inline std::size_t find_either(std::string_view text, std::size_t from, char a, char b) {
    return find_any(text, from, a, b);
}

// How many bytes of `text` are one of `bytes`.
template <class... Bytes>
inline std::size_t count_any(std::string_view text, Bytes... bytes) {
    const char* const t = text.data();
    const std::size_t n = text.size();
    std::size_t count = 0;
    std::size_t r = 0;
#if defined(__SSE2__)
    while (n - r >= 16) {
        // Sixteen byte-wide counters, summed up before any can pass 255.
        __m128i counters = _mm_setzero_si128();
        for (int k = 0; k < 255 && n - r >= 16; ++k, r += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + r));
            __m128i match = _mm_setzero_si128();
            ((match = _mm_or_si128(match, _mm_cmpeq_epi8(block, _mm_set1_epi8(bytes)))), ...);
            counters = _mm_sub_epi8(counters, match);  // a match is -1
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; r < n; ++r) count += ((t[r] == bytes) || ...);
    return count;
}

// find_any for a reader that moves forward through one text, hit by hit:
// each 64-byte block is searched once, and its hits are kept as a bit mask.
template <std::size_t N>
class ForwardFinder {
public:
    ForwardFinder(std::string_view text, std::array<char, N> bytes) : text_(text) {
#if defined(__SSE2__)
        for (std::size_t i = 0; i < N; ++i) wanted_[i] = _mm_set1_epi8(bytes[i]);
#else
        wanted_ = bytes;
#endif
    }

    // Same as find_any(text, from, bytes...).
    std::size_t next(std::size_t from) {
        std::size_t block = from & ~std::size_t{63};
        if (block != block_) load(block);
        std::uint64_t ahead = hits_ & (~std::uint64_t{0} << (from - block));
        while (ahead == 0) {
            block += 64;
            if (block >= text_.size()) return text_.size();
            load(block);
            ahead = hits_;
        }
        return block + static_cast<std::size_t>(std::countr_zero(ahead));
    }

private:
    void load(std::size_t block) {
        const std::size_t count = std::min<std::size_t>(64, text_.size() - block);
        const char* bytes = text_.data() + block;
        std::array<char, 64> tail;  // the last block, padded
        if (count < 64) {
            tail.fill(0);
            bytes = static_cast<const char*>(std::memcpy(tail.data(), bytes, count));
        }
        std::uint64_t hits = hits16(bytes) | hits16(bytes + 16) << 16 | hits16(bytes + 32) << 32 |
                             hits16(bytes + 48) << 48;
        if (count < 64) hits &= (std::uint64_t{1} << count) - 1;
        block_ = block;
        hits_ = hits;
    }

    // One bit for each of the sixteen bytes at `p` that is one of the bytes sought.
    std::uint64_t hits16(const char* p) const {
#if defined(__SSE2__)
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i match = _mm_cmpeq_epi8(chunk, wanted_[0]);
        for (std::size_t i = 1; i < N; ++i) match = _mm_or_si128(match, _mm_cmpeq_epi8(chunk, wanted_[i]));
        return static_cast<std::uint16_t>(_mm_movemask_epi8(match));
#else
        std::uint64_t hits = 0;
        for (std::size_t k = 0; k < 16; ++k)
            for (const char b : wanted_) hits |= std::uint64_t{p[k] == b} << k;
        return hits;
#endif
    }

    std::string_view text_;
#if defined(__SSE2__)
    __m128i wanted_[N];
#else
    std::array<char, N> wanted_;
#endif
    std::size_t block_ = ~std::size_t{0};
    std::uint64_t hits_ = 0;
};

}  // namespace vcf_core
