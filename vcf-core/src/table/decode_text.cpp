#include "vcf_core/decode.hpp"

#include <cstdint>

#include "table/windows_1251_table.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

constexpr char32_t replacement = 0xFFFD;

std::uint8_t byte_at(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// WHATWG UTF-8 decoder: one U+FFFD per maximal ill-formed subsequence; the
// byte that breaks a sequence starts over as a lead byte.
std::string decode_utf8_lossy(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const std::uint8_t b = byte_at(in, i);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        auto [need, lo, hi] = utf8::lead(b);
        if (need == 0) {
            utf8::append(out, replacement);
            ++i;
            continue;
        }
        std::size_t seen = 0;
        while (seen < need && i + 1 + seen < in.size()) {
            const std::uint8_t c = byte_at(in, i + 1 + seen);
            if (c < lo || c > hi) break;
            lo = 0x80;
            hi = 0xBF;
            ++seen;
        }
        if (seen == need) {
            out.append(in.substr(i, need + 1));
        } else {
            utf8::append(out, replacement);
        }
        i += 1 + seen;
    }
    return out;
}

// WHATWG shared UTF-16 decoder without its BOM sniffing: an unpaired
// surrogate is U+FFFD (the unit after a lone lead is read again), and an odd
// byte or a lead surrogate at the end gives one U+FFFD.
std::string decode_utf16(std::string_view in, bool big_endian) {
    std::string out;
    out.reserve(in.size() + in.size() / 2);
    char32_t lead = 0;
    std::size_t i = 0;
    for (; i + 1 < in.size(); i += 2) {
        const std::uint8_t a = byte_at(in, i), b = byte_at(in, i + 1);
        const char32_t unit = big_endian ? (char32_t(a) << 8 | b) : (char32_t(b) << 8 | a);
        if (lead != 0) {
            const char32_t high = lead;
            lead = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                utf8::append(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                continue;
            }
            utf8::append(out, replacement);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            lead = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            utf8::append(out, replacement);
        } else {
            utf8::append(out, unit);
        }
    }
    if (lead != 0 || i < in.size()) utf8::append(out, replacement);
    return out;
}

std::string decode_windows_1251(std::string_view in) {
    std::string out;
    out.reserve(in.size() * 2);
    for (const char c : in) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80)
            out.push_back(c);
        else
            utf8::append(out, windows_1251::upper_half[b - 0x80]);
    }
    return out;
}

}  // namespace

std::string decode_text(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return decode_utf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return decode_utf16(bytes.substr(2), true);
    if (bytes.starts_with("\xEF\xBB\xBF")) return decode_utf8_lossy(bytes.substr(3));
    if (utf8::is_valid(bytes)) return std::string(bytes);
    return decode_windows_1251(bytes);
}

}  // namespace vcf_core
