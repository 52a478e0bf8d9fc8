#include "vcf_core/text.hpp"

#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

std::string remove_nul_and_cr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\0' && c != '\r') out.push_back(c);
    return out;
}

std::string strip_control_chars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool drop = (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
        if (!drop) out.push_back(c);
    }
    return out;
}

std::string_view clean_text_view(std::string_view text, std::size_t limit, std::string& scratch) {
    // Two memchr scans cost less than one loop over the bytes, even for short cells.
    if (text.find('\0') != std::string_view::npos || text.find('\r') != std::string_view::npos) {
        scratch = remove_nul_and_cr(text);
        text = scratch;
    }
    return utf8::prefix(trim(text), limit);
}

std::string clean_text(std::string_view text, std::size_t limit) {
    std::string scratch;
    return std::string(clean_text_view(text, limit, scratch));
}

std::string keep_phone_chars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = utf8::next(text, i);
        const bool keep = (cp >= '0' && cp <= '9') || cp == '+' || cp == '-' || cp == '(' || cp == ')' ||
                          is_white_space(cp);
        if (keep) out.append(text.substr(start, i - start));
    }
    return out;
}

std::string digits_only(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

namespace {

std::string first_and_last(const Contact& c) {
    std::string both;
    both.reserve(c.first_name.size() + 1 + c.last_name.size());
    both.append(c.first_name).append(" ").append(c.last_name);
    return std::string(trim(both));
}

void join_onto(std::string& out, std::string_view piece) {
    if (!out.empty()) out.append(preview_separator);
    out.append(piece);
}

}  // namespace

std::string display_name(const Contact& contact) {
    if (!contact.full_name.empty()) return contact.full_name;
    return first_and_last(contact);
}

std::string phones_joined(const Contact& contact) {
    std::string out;
    auto add = [&](const std::string& number, const std::string& extension) {
        if (number.empty()) return;
        join_onto(out, number);
        if (!extension.empty()) out.append(" ext. ").append(extension);
    };
    add(contact.phone, contact.extension);
    for (const Phone& p : contact.phones) add(p.number, p.extension);
    return out;
}

std::string emails_joined(const Contact& contact) {
    std::string out;
    if (!contact.email.empty()) join_onto(out, contact.email);
    for (const std::string& e : contact.emails)
        if (!e.empty()) join_onto(out, e);
    return out;
}

void finalize_names(Contact& contact) {
    if (contact.full_name.empty()) {
        contact.full_name = first_and_last(contact);
        return;
    }
    if (!contact.first_name.empty() || !contact.last_name.empty()) return;
    const std::string_view full = contact.full_name;
    for (std::size_t i = 0; i < full.size();) {
        const std::size_t start = i;
        if (is_white_space(utf8::next(full, i))) {
            contact.first_name = std::string(full.substr(0, start));
            contact.last_name = std::string(trim(full.substr(start)));
            return;
        }
    }
    contact.first_name = contact.full_name;
}

std::optional<std::string> name_key(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    bool pending_blank = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (is_white_space(utf8::next(text, i))) {
            pending_blank = !joined.empty();
            continue;
        }
        if (pending_blank) joined.push_back(' ');
        pending_blank = false;
        joined.append(text.substr(start, i - start));
    }
    if (joined.empty()) return std::nullopt;
    return to_lower(joined);
}

std::optional<std::string> phone_key(std::string_view text) {
    std::string digits = digits_only(text);
    if (digits.size() == 11 && digits[0] == '8') digits[0] = '7';
    if (digits.size() < limits::min_phone_digits) return std::nullopt;
    return digits;
}

bool has_valid_phone(const Contact& contact) {
    if (!contact.phone.empty() && phone_key(contact.phone)) return true;
    for (const Phone& p : contact.phones)
        if (!p.number.empty() && phone_key(p.number)) return true;
    return false;
}

bool has_content(const Contact& contact) {
    return !contact.first_name.empty() || !contact.last_name.empty() || !contact.full_name.empty() ||
           !contact.phone.empty() || !contact.email.empty();
}

}  // namespace vcf_core
