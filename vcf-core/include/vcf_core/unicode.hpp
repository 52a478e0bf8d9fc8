// Unicode properties and case mapping (ICU), with ASCII fast paths that give
// the same results.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vcf_core {

// The White_Space property: a fixed set of 25 code points, so no ICU call
// (a test holds it to ICU's).
constexpr bool is_white_space(char32_t cp) {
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
// to_lower of `text` from `start` on, in place.
void lower_from(std::string& text, std::size_t start);
std::string to_upper(std::string_view text);

// `trim` past its fast path.
std::string_view trim_white_space(std::string_view text);

// Whether a White_Space character starts (1) or ends (2) with the byte `c`
// in UTF-8.
inline std::uint8_t white_space_edge(char c) {
    static constexpr std::array<std::uint8_t, 256> edges = [] {
        std::array<std::uint8_t, 256> out{};
        for (char32_t cp = 0; cp <= 0x3000; ++cp) {
            if (!is_white_space(cp)) continue;
            if (cp < 0x80) {
                out[cp] |= 3;
            } else if (cp < 0x800) {
                out[0xC0 | (cp >> 6)] |= 1;
                out[0x80 | (cp & 0x3F)] |= 2;
            } else {
                out[0xE0 | (cp >> 12)] |= 1;
                out[0x80 | (cp & 0x3F)] |= 2;
            }
        }
        return out;
    }();
    return edges[static_cast<unsigned char>(c)];
}

// `text` without White_Space at either end.
inline std::string_view trim(std::string_view text) {
    // Most texts, in any script, start and end with a byte no White_Space has there: no call.
    if (text.empty() || ((white_space_edge(text.front()) & 1) | (white_space_edge(text.back()) & 2)) == 0) return text;
    return trim_white_space(text);
}
// `text` without White_Space at its start.
std::string_view trim_start(std::string_view text);

}  // namespace vcf_core
