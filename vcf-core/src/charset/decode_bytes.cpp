#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <array>
#include <memory>
#include <vector>

#include "charset/single_byte_fixes.hpp"
#include "vcf_core/charset.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

using enum Encoding;

constexpr char32_t replacement_char = 0xFFFD;

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

// ICU's converter for each encoding; single-byte ones are patched where the
// standard's index differs (single_byte_fixes).
const char* icu_name(Encoding e) {
    switch (e) {
        case utf_8: return "UTF-8";
        case ibm866: return "ibm-866";
        case iso_8859_2: return "ISO-8859-2";
        case iso_8859_3: return "ISO-8859-3";
        case iso_8859_4: return "ISO-8859-4";
        case iso_8859_5: return "ISO-8859-5";
        case iso_8859_6: return "ISO-8859-6";
        case iso_8859_7: return "ISO-8859-7";
        case iso_8859_8:
        case iso_8859_8_i: return "ISO-8859-8";
        case iso_8859_10: return "ISO-8859-10";
        case iso_8859_13: return "ISO-8859-13";
        case iso_8859_14: return "ISO-8859-14";
        case iso_8859_15: return "ISO-8859-15";
        case iso_8859_16: return "ISO-8859-1";
        case koi8_r: return "KOI8-R";
        case koi8_u: return "KOI8-U";
        case macintosh: return "macintosh";
        case windows_874: return "windows-874";
        case windows_1250: return "windows-1250";
        case windows_1251: return "windows-1251";
        case windows_1252: return "windows-1252";
        case windows_1253: return "windows-1253";
        case windows_1254: return "windows-1254";
        case windows_1255: return "windows-1255";
        case windows_1256: return "windows-1256";
        case windows_1257: return "windows-1257";
        case windows_1258: return "windows-1258";
        case x_mac_cyrillic: return "x-mac-cyrillic";
        case gbk:
        case gb18030: return "gb18030";
        case big5: return "Big5-HKSCS";
        case euc_jp: return "EUC-JP";
        case iso_2022_jp: return "ISO-2022-JP";
        case shift_jis: return "windows-31j";
        case euc_kr: return "windows-949";
        case utf_16be: return "UTF-16BE";
        case utf_16le: return "UTF-16LE";
        case replacement:
        case x_user_defined: break;
    }
    return nullptr;
}

bool is_single_byte(Encoding e) { return e >= ibm866 && e <= x_mac_cyrillic; }

bool is_ascii_compatible(Encoding e) {
    return e != iso_2022_jp && e != replacement && e != utf_16be && e != utf_16le;
}

bool is_ascii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The standard decodes a lone 0x80 to a character in these two, ICU does not.
char32_t lone_0x80(Encoding e) {
    if (e == gbk || e == gb18030) return 0x20AC;
    if (e == shift_jis) return 0x0080;
    return 0;
}

struct Substitution {
    char32_t lone_0x80;
};

void substitute(const void* context, UConverterToUnicodeArgs* args, const char* units, int32_t length,
                UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
    const auto* sub = static_cast<const Substitution*>(context);
    UChar out = 0xFFFD;
    if (length == 1 && units[0] == '\x80' && sub->lone_0x80 != 0) out = static_cast<UChar>(sub->lone_0x80);
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &out, 1, 0, err);
}

Converter open_converter(Encoding e, const Substitution* sub) {
    UErrorCode status = U_ZERO_ERROR;
    Converter cnv(ucnv_open(icu_name(e), &status), &ucnv_close);
    if (U_FAILURE(status)) return Converter(nullptr, &ucnv_close);
    ucnv_setToUCallBack(cnv.get(), &substitute, sub, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return Converter(nullptr, &ucnv_close);
    return cnv;
}

void append_utf16(std::string& out, const UChar* units, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            utf8::append(out, replacement_char);
        } else {
            utf8::append(out, u);
        }
    }
}

// Only when ICU has no converter: ASCII survives, every other octet is U+FFFD.
std::string ascii_only(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80)
            out.push_back(c);
        else
            utf8::append(out, replacement_char);
    }
    return out;
}

std::string decode_with_icu(std::string_view bytes, Encoding e) {
    const Substitution sub{lone_0x80(e)};
    const Converter cnv = open_converter(e, &sub);
    if (!cnv) return ascii_only(bytes);
    // No decoder here makes more UTF-16 units than it reads octets, but a
    // flushed partial sequence may add one.
    std::vector<UChar> units(bytes.size() + 4);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(cnv.get(), units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                              static_cast<int32_t>(bytes.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        units.resize(static_cast<std::size_t>(n) + 1);
        status = U_ZERO_ERROR;
        ucnv_reset(cnv.get());
        n = ucnv_toUChars(cnv.get(), units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                          static_cast<int32_t>(bytes.size()), &status);
    }
    if (U_FAILURE(status)) return ascii_only(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    append_utf16(out, units.data(), static_cast<std::size_t>(n));
    return out;
}

std::string decode_utf8_lossy(std::string_view bytes) {
    if (utf8::is_valid(bytes)) return std::string(bytes);
    return decode_with_icu(bytes, utf_8);
}

// The upper half of a single-byte encoding: ICU's table with the fixes on top.
std::array<char32_t, 128> upper_half(Encoding e) {
    std::array<char32_t, 128> table;
    table.fill(replacement_char);
    std::array<char, 128> high;
    for (std::size_t i = 0; i < high.size(); ++i) high[i] = static_cast<char>(0x80 + i);
    const Substitution sub{0};
    if (const Converter cnv = open_converter(e, &sub)) {
        std::array<UChar, 256> units;
        std::array<int32_t, 256> offsets;
        UChar* target = units.data();
        const char* source = high.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(cnv.get(), &target, units.data() + units.size(), &source, high.data() + high.size(),
                       offsets.data(), true, &status);
        if (U_SUCCESS(status)) {
            for (std::ptrdiff_t i = 0; i < target - units.data(); ++i) {
                const UChar u = units[i];
                const int32_t at = offsets[i];
                if (at >= 0 && at < 128 && (u < 0xD800 || u > 0xDFFF)) table[at] = u;
            }
        }
    }
    for (const ByteFix& fix : single_byte_fixes())
        if (fix.encoding == e) table[fix.byte - 0x80] = fix.code_point;
    return table;
}

std::string decode_single_byte(std::string_view bytes, Encoding e) {
    const std::array<char32_t, 128> high = upper_half(e);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out.push_back(c);
        else
            utf8::append(out, high[b - 0x80]);
    }
    return out;
}

std::string decode_user_defined(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        utf8::append(out, b < 0x80 ? char32_t(b) : char32_t(0xF780 + b - 0x80));
    }
    return out;
}

}  // namespace

std::string decode_bytes(std::string_view bytes, Encoding encoding) {
    if (encoding == replacement) return bytes.empty() ? std::string() : std::string("\xEF\xBF\xBD");
    if (is_ascii_compatible(encoding) && is_ascii(bytes)) return std::string(bytes);
    if (encoding == utf_8) return decode_utf8_lossy(bytes);
    if (encoding == x_user_defined) return decode_user_defined(bytes);
    if (is_single_byte(encoding)) return decode_single_byte(bytes, encoding);
    return decode_with_icu(bytes, encoding);
}

}  // namespace vcf_core
