#include <array>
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

// Every run of white space becomes one blank, appended to `out`; the text is
// already trimmed.
void append_collapsed(std::string& out, std::string_view text) {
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
}

// What the stored number makes of each byte of an ASCII text.
enum class PhoneByte : unsigned char { dropped, blank, kept, non_ascii };

// append_collapsed(normalize_phone_text(text)) in one pass for ASCII text,
// where dropped characters never split a run of white space; false, and
// `out` as it was, when the text is not ASCII.
bool append_ascii_phone(std::string& out, std::string_view text) {
    static constexpr auto kinds = [] {
        std::array<PhoneByte, 256> table{};
        for (std::size_t b = 0x80; b < 0x100; ++b) table[b] = PhoneByte::non_ascii;
        for (const char c : std::string_view(" \t\n\v\f\r")) table[static_cast<unsigned char>(c)] = PhoneByte::blank;
        for (const char c : std::string_view("0123456789+-()")) table[static_cast<unsigned char>(c)] = PhoneByte::kept;
        return table;
    }();
    // Each blank stands for at least one dropped byte, so the number never
    // outgrows the text: written through a pointer, not a byte at a time.
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char* const begin = out.data() + start;
    char* w = begin;
    bool pending_blank = false;
    for (const char c : text) {
        switch (kinds[static_cast<unsigned char>(c)]) {
        case PhoneByte::dropped: break;
        case PhoneByte::blank: pending_blank = w != begin; break;
        case PhoneByte::kept:
            if (pending_blank) *w++ = ' ';
            pending_blank = false;
            *w++ = c;
            break;
        case PhoneByte::non_ascii: out.resize(start); return false;
        }
    }
    out.resize(start + static_cast<std::size_t>(w - begin));
    return true;
}

void append_digits(std::string& out, std::string_view text) {
    for (const char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
}

}  // namespace

std::string normalize_phone_text(std::string_view text) { return std::string(trim(keep_phone_chars(text))); }

void add_phone(Contact& contact, std::string_view phone, std::string_view extension) {
    std::string_view number = trim(phone);
    if (number.empty()) return;  // most cells of a second or third phone column
    const auto found = find_phone_extension(number);
    if (found) number = number.substr(0, found->start);
    if (const std::size_t semicolon = number.find(';'); semicolon != std::string_view::npos)
        number = number.substr(0, semicolon);
    // The blank before a cut extension is dropped anyway; without it the number
    // is sized as stored, and a short one is kept in the text's own room.
    number = trim(number);
    // A spreadsheet that showed the number as '7,91235E+10' lost its digits.
    if (has_sci_notation(number) || !has_ascii_digit(number)) return;

    // Written straight into the field it is filed in, whose room a reused
    // contact keeps; the digits stay, so the number is never empty.
    const bool primary = contact.phone.empty();
    // A second further number is common: room for it with the first, not regrown.
    if (!primary && contact.phones.empty()) contact.phones.reserve(2);
    Phone* const further = primary ? nullptr : &contact.phones.emplace_back();
    std::string& stored = primary ? contact.phone : further->number;
    if (!append_ascii_phone(stored, number)) append_collapsed(stored, normalize_phone_text(number));
    std::string& stored_extension = primary ? contact.extension : further->extension;
    stored_extension.clear();
    if (found) stored_extension.assign(found->digits);
    else append_digits(stored_extension, extension);
}

}  // namespace vcf_core
