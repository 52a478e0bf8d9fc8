// Unicode properties and case mapping (ICU), with ASCII fast paths that give
// the same results.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vcf_core {

// The White_Space property: a fixed set of 25 code points, so no ICU call
// (a test holds it to ICU's).
inline bool is_white_space(char32_t cp) {
    if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D);
    if (cp < 0x1680) return cp == 0x85 || cp == 0xA0;
    return cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}
// The Alphabetic property.
bool is_alphabetic(char32_t cp);

// Full, language-independent case mapping of the whole text (final sigma
// included).
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

// `trim` past its fast path.
std::string_view trim_white_space(std::string_view text);

// Whether a White_Space character can start with the byte `c` in UTF-8: an
// ASCII one, or the lead bytes C2, E1, E2 and E3.
inline bool may_start_white_space(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= ' ' || b == 0xC2 || (b >= 0xE1 && b <= 0xE3);
}
// Whether one can end with it: an ASCII one, or 80-8A, 9F, A0, A8, A9, AF.
inline bool may_end_white_space(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= ' ') return true;
    if (b < 0x80 || b > 0xAF) return false;
    constexpr std::uint64_t last_bytes = 0x7FFu | 1ull << 0x1F | 1ull << 0x20 | 1ull << 0x28 | 1ull << 0x29 | 1ull << 0x2F;
    return (last_bytes >> (b - 0x80)) & 1;
}

// `text` without White_Space at either end.
inline std::string_view trim(std::string_view text) {
    // Most texts, in any script, start and end with a byte no White_Space has there: no call.
    if (text.empty() || (!may_start_white_space(text.front()) && !may_end_white_space(text.back()))) return text;
    return trim_white_space(text);
}
// `text` without White_Space at its start.
std::string_view trim_start(std::string_view text);

}  // namespace vcf_core
