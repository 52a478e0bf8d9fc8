#include "vcf_core/decode.hpp"
#include "vcf_core/unicode.hpp"

namespace vcf_core {

namespace {

std::string lower_extension(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    std::string ext(dot == std::string_view::npos ? std::string_view{} : file_name.substr(dot + 1));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return ext;
}

}  // namespace

Result<InputKind> detect_input_kind(std::string_view file_name, std::string_view bytes) {
    std::string ext = lower_extension(file_name);
    if (ext == "xlsx" || ext == "xls" || ext == "csv") return InputKind::spreadsheet;
    if (ext == "vcf") return InputKind::vcard;
    if (to_upper(decode_text(bytes)).find("BEGIN:VCARD") != std::string::npos) return InputKind::vcard;
    return std::unexpected(CoreError::unsupported_format(std::move(ext)));
}

}  // namespace vcf_core
