// Character encodings by the labels of the WHATWG Encoding Standard, decoded
// to UTF-8 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vcf_core {

enum class Encoding : std::uint8_t {
    utf_8,
    ibm866,
    iso_8859_2,
    iso_8859_3,
    iso_8859_4,
    iso_8859_5,
    iso_8859_6,
    iso_8859_7,
    iso_8859_8,
    iso_8859_8_i,
    iso_8859_10,
    iso_8859_13,
    iso_8859_14,
    iso_8859_15,
    iso_8859_16,
    koi8_r,
    koi8_u,
    macintosh,
    windows_874,
    windows_1250,
    windows_1251,
    windows_1252,
    windows_1253,
    windows_1254,
    windows_1255,
    windows_1256,
    windows_1257,
    windows_1258,
    x_mac_cyrillic,
    gbk,
    gb18030,
    big5,
    euc_jp,
    iso_2022_jp,
    shift_jis,
    euc_kr,
    replacement,
    utf_16be,
    utf_16le,
    x_user_defined,
};

// ASCII white space around the label and ASCII case do not matter; none for
// a label the standard does not know.
std::optional<Encoding> encoding_for_label(std::string_view label);

// The standard's name of the encoding ("windows-1251", "UTF-16LE").
std::string_view encoding_name(Encoding encoding);

// No byte-order mark is looked for or removed; malformed input gives U+FFFD.
std::string decode_bytes(std::string_view bytes, Encoding encoding);

}  // namespace vcf_core
