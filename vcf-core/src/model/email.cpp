#include <array>
#include <string>
#include <string_view>

#include "ascii.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

bool has_white_space(std::string_view text) {
    // Every White_Space character is an ASCII byte up to the blank or starts
    // with one of the bytes C2, E1, E2 and E3: any other byte, inner bytes of
    // characters (80 to BF) included, is passed over with one table look-up.
    static constexpr auto may_start = [] {
        std::array<bool, 256> table{};
        for (std::size_t b = 0; b <= ' '; ++b) table[b] = true;
        for (const std::size_t b : {0xC2, 0xE1, 0xE2, 0xE3}) table[b] = true;
        return table;
    }();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!may_start[static_cast<unsigned char>(text[i])]) continue;
        std::size_t next = i;
        if (is_white_space(utf8::next(text, next))) return true;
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

std::optional<std::string_view> valid_email_view(std::string_view text) {
    const std::string_view address = trim(text);
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return std::nullopt;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    // The '@' between them is no white space: one scan serves both parts.
    if (local.empty() || domain.empty() || has_white_space(address)) return std::nullopt;
    if (!has_dotted_labels(domain)) return std::nullopt;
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
    if (contact.email.empty())
        contact.email.assign(*address);
    else
        contact.emails.emplace_back(*address);
}

bool has_valid_primary_email(std::string_view email) { return !email.empty() && valid_email_view(email).has_value(); }

bool has_valid_extra_email(const std::vector<std::string>& emails) {
    for (const std::string& e : emails)
        if (!e.empty() && valid_email_view(e)) return true;
    return false;
}

}  // namespace vcf_core
