#include "vcf_core/unicode.hpp"

#include <cstdint>
#include <cstring>

#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include "vcf_core/utf8.hpp"

namespace vcf_core {

bool is_alphabetic(char32_t cp) {
    if (cp < 0x80) return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
    return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_ALPHABETIC);
}

namespace {

bool is_ascii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The root locale's mapping, as a UCaseMap opened with "" gives it, without
// opening one per call.
using CaseMapFn = int32_t (*)(const char*, uint32_t, const char*, int32_t, char*, int32_t, icu::Edits*, UErrorCode&);

std::string map_case(std::string_view text, CaseMapFn fn) {
    std::string out(text.size() + text.size() / 2 + 4, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = fn("", 0, text.data(), static_cast<int32_t>(text.size()), out.data(),
                             static_cast<int32_t>(out.size()), nullptr, status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(n));
            continue;
        }
        if (U_FAILURE(status)) return std::string(text);
        out.resize(static_cast<std::size_t>(n));
        return out;
    }
    return std::string(text);
}

}  // namespace

std::string to_lower(std::string_view text) {
    std::string out(text);
    lower_from(out, 0);
    return out;
}

namespace {

// Whether lower-casing changes the text. ICU's full mapping differs from
// its simple one only for U+0130 and a final U+03A3, and the simple one
// changes both: a text whose every character maps to itself is left as it
// is, and most texts of other scripts skip the full mapping.
bool lower_case_changes(std::string_view text) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    std::size_t i = 0;
    // Eight ASCII bytes a step, as long as they come: adding 63 carries a
    // byte from 'A' on into its high bit, adding 37 one from '[' on.
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & 0x80 * ones) != 0) break;
        if (((word + 63 * ones) & ~(word + 37 * ones) & 0x80 * ones) != 0) return true;
    }
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b >= 'A' && b <= 'Z') return true;
            ++i;
            continue;
        }
        const char32_t cp = utf8::next(text, i);
        // Cyrillic small letters, common in addresses, are their own lower case: no call.
        if (cp >= 0x430 && cp <= 0x45F) continue;
        if (u_tolower(static_cast<UChar32>(cp)) != static_cast<UChar32>(cp)) return true;
    }
    return false;
}

}  // namespace

void lower_from(std::string& text, std::size_t start) {
    const std::string_view tail = std::string_view(text).substr(start);
    if (!lower_case_changes(tail)) return;
    if (is_ascii(tail)) {
        for (std::size_t i = start; i < text.size(); ++i)
            if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] + 32);
        return;
    }
    const std::string lowered = map_case(tail, &icu::CaseMap::utf8ToLower);
    text.replace(start, std::string::npos, lowered);
}

std::string to_upper(std::string_view text) {
    if (is_ascii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return out;
    }
    return map_case(text, &icu::CaseMap::utf8ToUpper);
}

std::string_view trim_start(std::string_view text) {
    // Lead bytes C3-DF and E4-EF start no White_Space character, whatever follows.
    if (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        if ((lead > ' ' && lead < 0x7F) || (lead >= 0xC3 && lead <= 0xDF) || (lead >= 0xE4 && lead <= 0xEF))
            return text;
    }
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t i = begin;
        if (!is_white_space(utf8::next(text, i))) break;
        begin = i;
    }
    return text.substr(begin);
}

std::string_view trim_white_space(std::string_view text) {
    text = trim_start(text);
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t i = end;
        if (!is_white_space(utf8::previous(text, i))) break;
        end = i;
    }
    return text.substr(0, end);
}

}  // namespace vcf_core
