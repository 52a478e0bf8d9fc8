#include "vcf_core/utf8.hpp"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vcf_core::utf8 {

namespace {

#if defined(__x86_64__)
// Validity sixteen bytes at a time by table lookups on each byte and the one
// before it (after Keiser and Lemire): mixed-script texts of megabytes spend
// most of their reading time here otherwise. SSSE3 is asked of the processor
// at run time.
enum : std::uint8_t {
    too_short = 1 << 0,   // a lead or ASCII byte after a lead byte
    too_long = 1 << 1,    // a continuation after ASCII
    overlong_3 = 1 << 2,  // E0 80..9F
    too_large = 1 << 3,   // above U+10FFFF
    surrogate = 1 << 4,   // ED A0..BF
    overlong_2 = 1 << 5,  // C0..C1
    too_large_1000 = 1 << 6,
    overlong_4 = 1 << 6,  // F0 80..8F
    two_conts = 1 << 7,   // a continuation after a continuation
    carry = too_short | too_long | two_conts,
};

constexpr std::uint8_t first_high[16] = {
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    two_conts,
    two_conts,
    two_conts,
    two_conts,
    too_short | overlong_2,
    too_short,
    too_short | overlong_3 | surrogate,
    too_short | too_large | too_large_1000 | overlong_4,
};
constexpr std::uint8_t first_low[16] = {
    carry | overlong_3 | overlong_2 | overlong_4,
    carry | overlong_2,
    carry,
    carry,
    carry | too_large,
    carry | too_large | too_large_1000,
    carry | too_large | too_large_1000,
    carry | too_large | too_large_1000,
    carry | too_large | too_large_1000,
    carry | too_large | too_large_1000,
    carry | too_large | too_large_1000,
    carry | too_large | too_large_1000,
    carry | too_large | too_large_1000,
    carry | too_large | too_large_1000 | surrogate,
    carry | too_large | too_large_1000,
    carry | too_large | too_large_1000,
};
constexpr std::uint8_t second_high[16] = {
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_long | overlong_2 | two_conts | overlong_3 | too_large_1000 | overlong_4,
    too_long | overlong_2 | two_conts | overlong_3 | too_large,
    too_long | overlong_2 | two_conts | surrogate | too_large,
    too_long | overlong_2 | two_conts | surrogate | too_large,
    too_short,
    too_short,
    too_short,
    too_short,
};

// With `out`, the bytes are copied there on the way.
__attribute__((target("ssse3"))) bool is_valid_blocks(const unsigned char* p, std::size_t n, char* out = nullptr) {
    const __m128i t_first_high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first_high));
    const __m128i t_first_low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first_low));
    const __m128i t_second_high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second_high));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    __m128i previous = _mm_setzero_si128();
    __m128i error = _mm_setzero_si128();
    auto check = [&](__m128i in) __attribute__((target("ssse3"))) {
        const __m128i prev1 = _mm_alignr_epi8(in, previous, 15);
        const __m128i special = _mm_and_si128(
            _mm_and_si128(_mm_shuffle_epi8(t_first_high, _mm_and_si128(_mm_srli_epi16(prev1, 4), nibble)),
                          _mm_shuffle_epi8(t_first_low, _mm_and_si128(prev1, nibble))),
            _mm_shuffle_epi8(t_second_high, _mm_and_si128(_mm_srli_epi16(in, 4), nibble)));
        // The third and fourth bytes of longer sequences must be continuations.
        const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(in, previous, 14), _mm_set1_epi8(0xE0 - 0x80));
        const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(in, previous, 13), _mm_set1_epi8(char(0xF0 - 0x80)));
        const __m128i must_continue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(char(0x80)));
        error = _mm_or_si128(error, _mm_xor_si128(must_continue, special));
        previous = in;
    };
    std::size_t i = 0;
    // An ASCII start holds no error and leaves no sequence open: passed over 64 bytes a step. Only the
    // start, so that text mixing scripts meets no branch that goes either way.
    for (; n - i >= 64; i += 64) {
        const auto* at = reinterpret_cast<const __m128i*>(p + i);
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                         _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
        if (_mm_movemask_epi8(any) != 0) break;
        if (out) std::memcpy(out + i, p + i, 64);
    }
    for (; n - i >= 16; i += 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (out) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), in);
        check(in);
    }
    if (out) std::memcpy(out + i, p + i, n - i);
    // The rest, padded with NUL: a sequence cut short at the end meets ASCII.
    alignas(16) unsigned char last[16] = {};
    std::memcpy(last, p + i, n - i);
    check(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) == 0xFFFF;
}
#endif

}  // namespace

bool is_valid(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
#if defined(__x86_64__)
    if (s.size() >= 64 && __builtin_cpu_supports("ssse3")) return is_valid_blocks(p, s.size());
#endif
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            // After ASCII, eight bytes at a time while they stay ASCII.
            while (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080u) break;
                p += 8;
            }
            continue;
        }
        std::size_t need;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - p) <= need) return false;
        if (p[1] < lo || p[1] > hi) return false;
        for (std::size_t k = 2; k <= need; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += need + 1;
    }
    return true;
}

bool copy_if_valid(std::string_view s, std::string& out) {
    bool valid = false;
#if defined(__x86_64__)
    if (s.size() >= 64 && __builtin_cpu_supports("ssse3")) {
        out.resize_and_overwrite(s.size(), [&](char* p, std::size_t n) {
            valid = is_valid_blocks(reinterpret_cast<const unsigned char*>(s.data()), n, p);
            return valid ? n : 0;
        });
        return valid;
    }
#endif
    valid = is_valid(s);
    if (valid) out.assign(s);
    return valid;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return;
    }
    // The bytes built first and appended at once: one check of the room instead of one a byte.
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(put(bytes, cp) - bytes));
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace vcf_core::utf8
