#include "vcf_core/charset.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

// Only the mark that chose the encoding is removed; the decoders look for no
// mark of their own.
std::string_view decode_text(std::string_view bytes, std::string& storage) {
    if (bytes.starts_with("\xFF\xFE")) return storage = decode_bytes(bytes.substr(2), Encoding::utf_16le);
    if (bytes.starts_with("\xFE\xFF")) return storage = decode_bytes(bytes.substr(2), Encoding::utf_16be);
    if (bytes.starts_with("\xEF\xBB\xBF")) return storage = decode_bytes(bytes.substr(3), Encoding::utf_8);
    if (utf8::is_valid(bytes)) return bytes;
    return storage = decode_bytes(bytes, Encoding::windows_1251);
}

std::string decode_text(std::string_view bytes) {
    std::string storage;
    const std::string_view text = decode_text(bytes, storage);
    return text.data() == bytes.data() ? std::string(text) : std::move(storage);
}

}  // namespace vcf_core
