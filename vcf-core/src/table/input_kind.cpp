#include "ascii.hpp"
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

// Whether the upper-cased text holds "BEGIN:VCARD". Upper-casing maps every
// character on its own and ASCII letters to their capitals, so the marker in
// any ASCII letter case is found without it; only a text without such a
// match is upper-cased whole (U+0131 becomes 'I').
bool mentions_vcard(std::string_view text) {
    constexpr std::string_view marker = "BEGIN:VCARD";
    constexpr std::size_t colon_at = 5;
    for (std::size_t colon = text.find(':', colon_at);
         colon != std::string_view::npos && colon + marker.size() - colon_at <= text.size();
         colon = text.find(':', colon + 1))
        if (ascii_iequals(text.substr(colon - colon_at, marker.size()), marker)) return true;
    return to_upper(text).find(marker) != std::string::npos;
}

}  // namespace

Result<DetectedInput> detect_input(std::string_view file_name, std::string_view bytes) {
    std::string ext = lower_extension(file_name);
    if (ext == "xlsx" || ext == "xls" || ext == "csv") return DetectedInput{InputKind::spreadsheet, std::nullopt};
    if (ext == "vcf") return DetectedInput{InputKind::vcard, std::nullopt};
    std::string text = decode_text(bytes);
    if (mentions_vcard(text)) return DetectedInput{InputKind::vcard, std::move(text)};
    return std::unexpected(CoreError::unsupported_format(std::move(ext)));
}

Result<InputKind> detect_input_kind(std::string_view file_name, std::string_view bytes) {
    auto input = detect_input(file_name, bytes);
    if (!input) return std::unexpected(std::move(input.error()));
    return input->kind;
}

}  // namespace vcf_core
