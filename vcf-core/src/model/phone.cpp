#include <string>
#include <string_view>

#include "model/patterns.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

bool has_ascii_digit(std::string_view text) {
    for (const char c : text)
        if (c >= '0' && c <= '9') return true;
    return false;
}

// Every run of white space becomes one blank; the text is already trimmed.
std::string collapse_white_space(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool in_space = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = utf8::next(text, i);
        if (is_white_space(cp)) {
            if (!in_space) out.push_back(' ');
            in_space = true;
            continue;
        }
        in_space = false;
        out.append(text.substr(start, i - start));
    }
    return out;
}

bool is_ascii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// collapse_white_space(normalize_phone_text(text)) for ASCII text in one pass:
// dropped characters never split a run of white space.
std::string stored_ascii_phone(std::string_view text) {
    // Each blank stands for at least one dropped byte, so the output never outgrows the
    // input: written through a pointer, not a byte at a time.
    std::string out(text.size(), '\0');
    char* const begin = out.data();
    char* w = begin;
    bool pending_blank = false;
    for (const char c : text) {
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            pending_blank = w != begin;
        } else if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '(' || c == ')') {
            if (pending_blank) *w++ = ' ';
            pending_blank = false;
            *w++ = c;
        }
    }
    out.resize(static_cast<std::size_t>(w - begin));
    return out;
}

}  // namespace

std::string normalize_phone_text(std::string_view text) { return std::string(trim(keep_phone_chars(text))); }

void add_phone(Contact& contact, std::string_view phone, std::string_view extension) {
    std::string_view number = trim(phone);
    std::string ext;
    if (const auto found = find_phone_extension(number)) {
        ext = std::string(found->digits);
        number = number.substr(0, found->start);
    } else {
        ext = digits_only(extension);
    }
    if (const std::size_t semicolon = number.find(';'); semicolon != std::string_view::npos)
        number = number.substr(0, semicolon);
    // A spreadsheet that showed the number as '7,91235E+10' lost its digits.
    if (has_sci_notation(number) || !has_ascii_digit(number)) return;

    std::string stored =
        is_ascii(number) ? stored_ascii_phone(number) : collapse_white_space(normalize_phone_text(number));
    if (stored.empty()) return;
    if (contact.phone.empty()) {
        contact.phone = std::move(stored);
        contact.extension = std::move(ext);
    } else {
        contact.phones.push_back(Phone{std::move(stored), std::move(ext)});
    }
}

}  // namespace vcf_core
