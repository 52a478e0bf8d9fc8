// Input kind detection and text decoding.
#pragma once

#include <string>
#include <string_view>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

Result<InputKind> detect_input_kind(std::string_view file_name, std::string_view bytes);
// Never fails: BOM-selected UTF-16/UTF-8, valid UTF-8 as is, else windows-1251.
std::string decode_text(std::string_view bytes);

}  // namespace vcf_core
