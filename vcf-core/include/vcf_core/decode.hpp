// Input kind detection and text decoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

Result<InputKind> detect_input_kind(std::string_view file_name, std::string_view bytes);

// The kind, and the decoded text when telling the kind took decoding the
// content (a name without a known extension), so a vCard input is decoded
// once on its way.
struct DetectedInput {
    InputKind kind = InputKind::spreadsheet;
    std::optional<std::string> text;  // decode_text of the bytes, when it was needed
};
Result<DetectedInput> detect_input(std::string_view file_name, std::string_view bytes);

// Never fails: BOM-selected UTF-16/UTF-8, valid UTF-8 as is, else windows-1251.
std::string decode_text(std::string_view bytes);
// The same text, viewing the bytes themselves where they are taken as they
// are; any other text is decoded into `storage`, which the view then needs.
std::string_view decode_text(std::string_view bytes, std::string& storage);

}  // namespace vcf_core
