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
std::string to_upper(std::string_view text);

// `text` without White_Space at either end.
std::string_view trim(std::string_view text);
// `text` without White_Space at its start.
std::string_view trim_start(std::string_view text);

}  // namespace vcf_core
