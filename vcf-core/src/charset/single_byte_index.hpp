// The Encoding Standard's index single-byte, one table per encoding.
#pragma once

#include <cstdint>
#include <span>

#include "vcf_core/charset.hpp"

namespace vcf_core {

// The code points of bytes 0x80 to 0xFF (0: no entry); for ibm866 to
// x-mac-cyrillic only.
std::span<const std::uint16_t, 128> single_byte_index(Encoding encoding);

}  // namespace vcf_core
