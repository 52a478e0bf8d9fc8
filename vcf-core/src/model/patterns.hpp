// The phone extension search, private to the contact model.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vcf_core {

struct ExtensionMatch {
    std::size_t start = 0;    // byte offset where the introducer begins
    std::string_view digits;  // the captured extension, a view into the text
};

// The earliest extension written at the end of a phone text ('доб. 12',
// ';ext=5', '#7', 'x3').
std::optional<ExtensionMatch> find_phone_extension(std::string_view text);

// The compiled pattern alone, without the mends of find_phone_extension
// (slow on crafted texts, U+180E taken as space); the earliest match that
// starts at or after byte `from`, a code point boundary.
std::optional<ExtensionMatch> search_extension_pattern(std::string_view text, std::size_t from = 0);

}  // namespace vcf_core
