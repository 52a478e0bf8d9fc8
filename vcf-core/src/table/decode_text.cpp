#include <optional>

#include "vcf_core/charset.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

// The text of an encoding that a mark at the start selects; none without a
// mark. Only the mark that chose the encoding is removed; the decoders look
// for no mark of their own.
std::optional<std::string> decode_marked(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return decode_bytes(bytes.substr(2), Encoding::utf_16le);
    if (bytes.starts_with("\xFE\xFF")) return decode_bytes(bytes.substr(2), Encoding::utf_16be);
    if (bytes.starts_with("\xEF\xBB\xBF")) return decode_bytes(bytes.substr(3), Encoding::utf_8);
    return std::nullopt;
}

}  // namespace

std::string_view decode_text(std::string_view bytes, std::string& storage) {
    if (auto marked = decode_marked(bytes)) return storage = std::move(*marked);
    if (utf8::is_valid(bytes)) return bytes;
    return storage = decode_bytes(bytes, Encoding::windows_1251);
}

std::string decode_text(std::string_view bytes) {
    if (auto marked = decode_marked(bytes)) return std::move(*marked);
    // Checked and copied in one pass.
    std::string text;
    if (utf8::copy_if_valid(bytes, text)) return text;
    return decode_bytes(bytes, Encoding::windows_1251);
}

}  // namespace vcf_core
