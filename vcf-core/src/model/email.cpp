#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ascii.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

bool has_white_space(std::string_view text) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    for (std::size_t i = 0; i < text.size();) {
        // Eight bytes at a time while all are ASCII above the blank.
        if (text.size() - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            if ((((word - ones * 0x21) | word) & highs) == 0) {
                i += 8;
                continue;
            }
        }
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x80) {  // ASCII without the call
            if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
            ++i;
            continue;
        }
        if (is_white_space(utf8::next(text, i))) return true;
    }
    return false;
}

bool has_dotted_labels(std::string_view domain) {
    if (domain.find('.') == std::string_view::npos) return false;
    return domain.front() != '.' && domain.back() != '.' && domain.find("..") == std::string_view::npos;
}

bool starts_with_mailto(std::string_view text) {
    constexpr std::string_view prefix = "mailto:";
    return text.size() >= prefix.size() && ascii_iequals(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::optional<std::string> validate_email(std::string_view text) {
    const std::string_view address = trim(text);
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return std::nullopt;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (local.empty() || domain.empty() || has_white_space(local) || has_white_space(domain)) return std::nullopt;
    if (!has_dotted_labels(domain)) return std::nullopt;
    return std::string(address);
}

void add_email(Contact& contact, std::string_view text) {
    std::string_view rest = trim(text);
    if (starts_with_mailto(rest)) rest.remove_prefix(7);
    auto address = validate_email(rest);
    if (!address) return;
    if (contact.email.empty())
        contact.email = std::move(*address);
    else
        contact.emails.push_back(std::move(*address));
}

bool has_valid_primary_email(std::string_view email) { return !email.empty() && validate_email(email).has_value(); }

bool has_valid_extra_email(const std::vector<std::string>& emails) {
    for (const std::string& e : emails)
        if (!e.empty() && validate_email(e)) return true;
    return false;
}

}  // namespace vcf_core
