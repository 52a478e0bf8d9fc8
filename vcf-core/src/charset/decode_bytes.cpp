/*
 * Picks the decoder for an encoding and returns the text as UTF-8. Pure ASCII input skips the
 * decoders wherever they would give the same bytes back.
 */
#include "charset/decoders.hpp"
#include "vcf_core/charset.hpp"

namespace vcf_core {

namespace {

using enum Encoding;

// In the four left out, bytes below 0x80 need not stand for themselves: ISO-2022-JP switches sets
// with ASCII escape sequences, UTF-16 uses two-byte units, and replacement turns any input that is
// not empty into one U+FFFD.
bool is_ascii_compatible(Encoding e) { return e != iso_2022_jp && e != replacement && e != utf_16be && e != utf_16le; }

bool is_ascii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string decode_bytes(std::string_view bytes, Encoding encoding) {
    if (is_ascii_compatible(encoding) && is_ascii(bytes)) return std::string(bytes);
    switch (encoding) {
    case utf_8: return decode_utf8(bytes);
    case gbk:
    case gb18030: return decode_gb18030(bytes);
    case big5: return decode_big5(bytes);
    case euc_jp: return decode_euc_jp(bytes);
    case iso_2022_jp: return decode_iso_2022_jp(bytes);
    case shift_jis: return decode_shift_jis(bytes);
    case euc_kr: return decode_euc_kr(bytes);
    case utf_16be: return decode_utf16(bytes, true);
    case utf_16le: return decode_utf16(bytes, false);
    case x_user_defined: return decode_x_user_defined(bytes);
    case replacement: return bytes.empty() ? std::string() : std::string("\xEF\xBF\xBD");
    default: return decode_single_byte(bytes, encoding);  // ibm866 .. x-mac-cyrillic
    }
}

}  // namespace vcf_core
