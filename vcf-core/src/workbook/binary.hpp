// Little-endian fields and UTF-16 text of the binary workbook formats (XLS and XLSB).
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "vcf_core/utf8.hpp"
#include "workbook/cells.hpp"

namespace vcf_core {

inline std::uint16_t le16(std::string_view data, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

inline std::uint32_t le32(std::string_view data, std::size_t at) {
    return le16(data, at) | (static_cast<std::uint32_t>(le16(data, at + 2)) << 16);
}

inline double le_double(std::string_view data, std::size_t at) {
    return std::bit_cast<double>(le32(data, at) | (static_cast<std::uint64_t>(le32(data, at + 4)) << 32));
}

// An RK number: a 30-bit integer or the top of a double, either possibly divided by 100.
inline Cell rk_value(std::uint32_t rk) {
    const bool div100 = rk & 1;
    if (rk & 2) {
        const auto value = static_cast<std::int32_t>(rk) >> 2;
        if (div100) return static_cast<double>(value) / 100.0;
        return std::int64_t{value};
    }
    const double value = std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
    return div100 ? value / 100.0 : value;
}

// UTF-16LE code units as UTF-8; a lone surrogate becomes U+FFFD. Written straight into the
// text's room, as workbook strings are most of what the binary readers do.
inline void append_utf16le(std::string_view bytes, std::string& out) {
    const std::size_t start = out.size();
    // At most three bytes a unit: a pair's four bytes stand for two units.
    out.resize_and_overwrite(start + bytes.size() / 2 * 3, [&](char* text, std::size_t) {
        char* end = text + start;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            char32_t unit = le16(bytes, i);
            if (unit < 0x80) {
                *end++ = static_cast<char>(unit);
                continue;
            }
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
                const char32_t low = le16(bytes, i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    end = utf8::put(end, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            end = utf8::put(end, unit >= 0xD800 && unit <= 0xDFFF ? U'\uFFFD' : unit);
        }
        return static_cast<std::size_t>(end - text);
    });
}

// Bytes as Latin-1 (BIFF8's compressed strings keep only the low byte of each unit).
inline void append_latin1(std::string_view bytes, std::string& out) {
    const std::size_t start = out.size();
    out.resize_and_overwrite(start + bytes.size() * 2, [&](char* text, std::size_t) {
        char* end = text + start;
        for (const char c : bytes) end = utf8::put(end, static_cast<unsigned char>(c));
        return static_cast<std::size_t>(end - text);
    });
}

}  // namespace vcf_core
