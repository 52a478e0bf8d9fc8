// The two compiled phone patterns, private to the contact model.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vcf_core {

struct ExtensionMatch {
    std::size_t start = 0;   // byte offset where the introducer begins
    std::string_view digits;  // the captured extension, a view into the text
};

// The earliest extension written at the end of a phone text ('доб. 12',
// ';ext=5', '#7', 'x3').
std::optional<ExtensionMatch> find_phone_extension(std::string_view text);

}  // namespace vcf_core
