// Unicode properties and case mapping (ICU), with ASCII fast paths that give
// the same results.
#pragma once

#include <string>
#include <string_view>

namespace vcf_core {

// The White_Space property.
bool is_white_space(char32_t cp);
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

// `text` without White_Space at either end.
inline std::string_view trim(std::string_view text) {
    // Most texts start and end with an ASCII character other than a space: no call.
    auto ascii_mark = [](char c) { return c > ' ' && c < 0x7F; };
    if (text.empty() || (ascii_mark(text.front()) && ascii_mark(text.back()))) return text;
    return trim_white_space(text);
}
// `text` without White_Space at its start.
std::string_view trim_start(std::string_view text);

}  // namespace vcf_core
