#include <array>
#include <cstring>

#include "ascii.hpp"
#include "byte_search.hpp"
#include "vcf/value_coding.hpp"
#include "vcf_core/charset.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"
#include "vcf_core/vcf.hpp"

namespace vcf_core {

namespace {

// One RFC 2047 word in UTF-8 and the Q encoding, filling the whole value.
std::optional<std::string> decode_encoded_word(std::string_view value) {
    constexpr std::string_view prefix = "=?utf-8?q?";
    if (value.size() < 12 || !ascii_iequals(value.substr(0, prefix.size()), prefix) || !value.ends_with("?="))
        return std::nullopt;
    std::string inner(value.substr(prefix.size(), value.size() - prefix.size() - 2));
    for (char& c : inner)
        if (c == '_') c = ' ';
    return decode_bytes(quoted_printable_decode(inner), Encoding::utf_8);
}

// Control characters but tab and line feed, and DEL: what cleaning drops.
constexpr bool is_control(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && c != '\t' && c != '\n') || b == 0x7F;
}

// Whether unescaping or cleaning could change the byte: a backslash or a
// control character. One table look-up instead of five comparisons.
bool is_special(char c) {
    static constexpr auto special = [] {
        std::array<bool, 256> table{};
        for (std::size_t b = 0; b < 0x100; ++b) table[b] = is_control(static_cast<char>(b)) || b == '\\';
        return table;
    }();
    return special[static_cast<unsigned char>(c)];
}

// Escapes undone and control characters but tab and line feed dropped, CR
// and NUL with them, in one pass.
std::string unescape_and_clean(std::string_view value) {
    // The output never outgrows the input: written through a pointer, not a byte at a time.
    std::string out(value.size(), '\0');
    char* w = out.data();
    for (std::size_t i = 0; i < value.size();) {
        // Runs that stay as they are are copied whole.
        std::size_t end = i;
        while (end < value.size() && !is_special(value[end])) ++end;
        std::memcpy(w, value.data() + i, end - i);
        w += end - i;
        i = end;
        if (i == value.size()) break;
        const char c = value[i++];
        if (c != '\\') continue;  // a control character
        if (i == value.size()) {
            *w++ = c;
            break;
        }
        const char next = value[i++];
        switch (next) {
        case ',': *w++ = ','; break;
        case ';': *w++ = ';'; break;
        case 'n':
        case 'N': *w++ = '\n'; break;
        case '\\': *w++ = '\\'; break;
        default:
            // The backslash stays; an escaped control character goes.
            *w++ = '\\';
            if (!is_control(next)) *w++ = next;
        }
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

// Whether unescaping or cleaning could change the text. The search stops at
// tab and line feed too, which pass.
bool is_plain(std::string_view value) {
    const auto next = [&](std::size_t from) { return find_below_or_any<0x20>(value, from, '\\', '\x7F'); };
    for (std::size_t i = next(0); i < value.size(); i = next(i + 1))
        if (is_special(value[i])) return false;
    return true;
}

}  // namespace

void quoted_printable_decode(std::string_view octets, std::string& out) {
    // The output never outgrows the input: written through a pointer, not a byte at a time.
    out.resize(octets.size());
    char* w = out.data();
    for (std::size_t i = 0; i < octets.size(); ++i) {
        const char c = octets[i];
        if (c != '=') {
            *w++ = c;
            continue;
        }
        if (i + 1 == octets.size()) break;  // a final '=' is dropped
        if (i + 2 < octets.size()) {
            const int hi = hex_value(octets[i + 1]);
            const int lo = hex_value(octets[i + 2]);
            if (hi >= 0 && lo >= 0) {
                *w++ = static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        *w++ = '=';
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
}

std::string quoted_printable_decode(std::string_view octets) {
    std::string out;
    quoted_printable_decode(octets, out);
    return out;
}

std::optional<VcfParam> split_param(std::string_view piece) {
    const std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    VcfParam param{std::string(piece.substr(0, eq)), piece.substr(eq + 1)};
    for (char& c : param.key) c = ascii_upper(c);
    return param;
}

std::optional<VcfParam> next_property_param(std::span<const std::string_view> pieces, std::size_t& pos) {
    while (pos < pieces.size())
        if (auto param = split_param(pieces[pos++])) return param;
    return std::nullopt;
}

std::vector<VcfParam> property_params(std::span<const std::string_view> pieces) {
    std::vector<VcfParam> params;
    std::size_t pos = 0;
    while (auto param = next_property_param(pieces, pos)) params.push_back(std::move(*param));
    return params;
}

ValueCoding value_coding(const std::vector<VcfParam>& params) {
    ValueCoding coding;
    bool charset_seen = false;
    for (const VcfParam& p : params) {
        if (p.key == "ENCODING" && ascii_iequals(p.value, "quoted-printable")) coding.quoted_printable = true;
        if (p.key == "CHARSET" && !charset_seen) {
            coding.charset = p.value;
            charset_seen = true;
        }
    }
    return coding;
}

ValueCoding value_coding(std::span<const std::string_view> pieces) {
    ValueCoding coding;
    bool charset_seen = false;
    for (const std::string_view piece : pieces) {
        // The key starts the piece: only an E or a C can begin either.
        const char first = piece.empty() ? '\0' : ascii_upper(piece.front());
        if (first != 'E' && first != 'C') continue;
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = piece.substr(0, eq);
        const std::string_view value = piece.substr(eq + 1);
        if (ascii_iequals(key, "ENCODING") && ascii_iequals(value, "quoted-printable")) coding.quoted_printable = true;
        if (ascii_iequals(key, "CHARSET") && !charset_seen) {
            coding.charset = value;
            charset_seen = true;
        }
    }
    return coding;
}

std::string_view decoded_view(std::string_view raw, const ValueCoding& coding, std::size_t limit, std::string& room,
                              std::string& decoded) {
    std::string_view value = raw;
    if (coding.quoted_printable) {
        // Nearly every label says UTF-8: no look-up for it.
        const auto encoding = ascii_iequals(coding.charset, "UTF-8")
                                  ? Encoding::utf_8
                                  : encoding_for_label(coding.charset).value_or(Encoding::utf_8);
        quoted_printable_decode(raw, decoded);
        // Valid UTF-8 decodes to itself; only other bytes need a copy.
        if (encoding != Encoding::utf_8 || !utf8::is_valid(decoded)) decoded = decode_bytes(decoded, encoding);
        value = decoded;
    } else if (auto word = decode_encoded_word(raw)) {
        decoded = std::move(*word);
        value = decoded;
    }
    if (is_plain(value)) return utf8::prefix(trim(value), limit);
    room = unescape_and_clean(value);
    return utf8::prefix(trim(room), limit);
}

void decode_value(std::string_view raw, const ValueCoding& coding, std::size_t limit, std::string& out,
                  std::string& decoded) {
    const std::string_view value = decoded_view(raw, coding, limit, out, decoded);
    // A cleaned value is in `out` already: kept whole, as nearly always, it is not copied.
    if (value.data() != out.data() || value.size() != out.size()) out.assign(value);
}

void decode_value(std::string_view raw, const ValueCoding& coding, std::size_t limit, std::string& out) {
    std::string decoded;
    decode_value(raw, coding, limit, out, decoded);
}

std::string decode_value(std::string_view raw, const ValueCoding& coding, std::size_t limit) {
    std::string out;
    decode_value(raw, coding, limit, out);
    return out;
}

void decode_property_value(std::string_view raw, const std::vector<VcfParam>& params, std::size_t limit,
                           std::string& out) {
    decode_value(raw, value_coding(params), limit, out);
}

std::string decode_property_value(std::string_view raw, const std::vector<VcfParam>& params, std::size_t limit) {
    return decode_value(raw, value_coding(params), limit);
}

}  // namespace vcf_core
