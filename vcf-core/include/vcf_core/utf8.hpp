// The core's one UTF-8 helper. Texts inside the core are valid UTF-8;
// `is_valid_utf8` is the gate for bytes coming from outside.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcf_core::utf8 {

// Strict validity: no overlongs, no surrogates, nothing above U+10FFFF.
bool is_valid(std::string_view bytes);
// is_valid, and when so `bytes` copied into `out` in the same pass.
bool copy_if_valid(std::string_view bytes, std::string& out);

// The code point at `i` of valid UTF-8; `i` moves past it.
inline char32_t next(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    auto cont = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    char32_t cp;
    if (b0 < 0xE0) {
        cp = (char32_t(b0 & 0x1F) << 6) | cont(1);
        i += 2;
    } else if (b0 < 0xF0) {
        cp = (char32_t(b0 & 0x0F) << 12) | (cont(1) << 6) | cont(2);
        i += 3;
    } else {
        cp = (char32_t(b0 & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
        i += 4;
    }
    return cp;
}

// The code point that ends just before `end`; `end` moves to its start.
inline char32_t previous(std::string_view s, std::size_t& end) {
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    std::size_t i = start;
    const char32_t cp = next(s, i);
    end = start;
    return cp;
}

// Writes the code point's one to four bytes at `out` and returns the end of them.
inline char* put(char* out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

void append(std::string& out, char32_t cp);

// Number of code points.
std::size_t length(std::string_view s);

// The first `count` code points.
inline std::string_view prefix(std::string_view s, std::size_t count) {
    if (s.size() <= count) return s;  // bytes bound the characters
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == 0) break;
            --count;
        }
    }
    return s.substr(0, i);
}

}  // namespace vcf_core::utf8
