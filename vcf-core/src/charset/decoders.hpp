// The Encoding Standard's decoders, each over the whole input and without
// byte-order-mark handling; errors become U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "vcf_core/charset.hpp"

namespace vcf_core {

std::string decode_utf8(std::string_view bytes);
std::string decode_utf16(std::string_view bytes, bool big_endian);
std::string decode_single_byte(std::string_view bytes, Encoding encoding);  // ibm866 .. x-mac-cyrillic
std::string decode_x_user_defined(std::string_view bytes);

// The multi-byte ones; GBK decodes with gb18030's decoder.
std::string decode_gb18030(std::string_view bytes);
std::string decode_big5(std::string_view bytes);
std::string decode_euc_jp(std::string_view bytes);
std::string decode_iso_2022_jp(std::string_view bytes);
std::string decode_shift_jis(std::string_view bytes);
std::string decode_euc_kr(std::string_view bytes);

}  // namespace vcf_core
