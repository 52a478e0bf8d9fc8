// Where the Encoding Standard's single-byte indexes differ from the ICU
// converters that decode the other bytes.
#pragma once

#include <span>

#include "vcf_core/charset.hpp"

namespace vcf_core {

struct ByteFix {
    Encoding encoding;
    unsigned char byte;
    char32_t code_point;  // U+FFFD where the index has no entry
};

std::span<const ByteFix> single_byte_fixes();

}  // namespace vcf_core
