/*
 * Checks e-mail addresses and files them in a contact. Every check goes through valid_email_view,
 * which trims the text and returns a view into it, or nothing. An address that fails is dropped
 * without a report; the first good one fills the contact's primary email and later ones join its
 * list.
 */
#include <array>
#include <string>
#include <string_view>

#include "ascii.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

bool starts_with_mailto(std::string_view text) {
    constexpr std::string_view prefix = "mailto:";
    return text.size() >= prefix.size() && ascii_iequals(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::optional<std::string_view> valid_email_view(std::string_view text) {
    // What a byte of the address asks for: most bytes nothing.
    enum class Byte : unsigned char { plain, at_sign, dot, may_start_white_space };
    // The four lead bytes begin the UTF-8 forms of the white space outside ASCII, such as C2 A0
    // and E3 80 80, so few characters need decoding.
    static constexpr auto kinds = [] {
        std::array<Byte, 256> table{};
        for (std::size_t b = 0; b <= ' '; ++b) table[b] = Byte::may_start_white_space;
        for (const std::size_t b : {0xC2, 0xE1, 0xE2, 0xE3}) table[b] = Byte::may_start_white_space;
        table['@'] = Byte::at_sign;
        table['.'] = Byte::dot;
        return table;
    }();
    const std::string_view address = trim(text);
    // One pass: the one '@', no white space, and in the domain at least one
    // '.' that starts no label and follows no other '.'.
    std::size_t at = std::string_view::npos;
    bool dotted = false;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const Byte kind = kinds[static_cast<unsigned char>(address[i])];
        if (kind == Byte::plain) continue;
        switch (kind) {
        case Byte::plain: break;
        case Byte::at_sign:
            if (at != std::string_view::npos) return std::nullopt;
            at = i;
            break;
        case Byte::dot:
            if (at == std::string_view::npos) break;  // dots of the local part
            // "a@.b" fails the first test and "a@b..c" the second. An '@' came earlier, so i - 1
            // is in range.
            if (i == at + 1 || address[i - 1] == '.') return std::nullopt;
            dotted = true;
            break;
        case Byte::may_start_white_space: {
            std::size_t next = i;
            // Decoding moves a copy of the index; the loop still steps bytewise, and continuation
            // bytes count as plain.
            if (is_white_space(utf8::next(address, next))) return std::nullopt;
            break;
        }
        }
    }
    // An empty address leaves `at` unset, so back() is never reached on it.
    if (at == std::string_view::npos || at == 0 || !dotted || address.back() == '.') return std::nullopt;
    return address;
}

std::optional<std::string> validate_email(std::string_view text) {
    if (const auto address = valid_email_view(text)) return std::string(*address);
    return std::nullopt;
}

void add_email(Contact& contact, std::string_view text) {
    std::string_view rest = trim(text);
    if (starts_with_mailto(rest)) rest.remove_prefix(7);
    const auto address = valid_email_view(rest);
    if (!address) return;
    if (contact.email.empty()) {
        contact.email.assign(*address);
        return;
    }
    // A second further address is common: room for it with the first, not regrown.
    if (contact.emails.empty()) contact.emails.reserve(2);
    contact.emails.emplace_back(*address);
}

bool has_valid_primary_email(std::string_view email) { return !email.empty() && valid_email_view(email).has_value(); }

bool has_valid_extra_email(const std::vector<std::string>& emails) {
    for (const std::string& e : emails)
        if (!e.empty() && valid_email_view(e)) return true;
    return false;
}

}  // namespace vcf_core
