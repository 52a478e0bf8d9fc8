/*
 * Cleans cell text, builds display strings for a contact and derives normalized keys from names
 * and phones. The filters go byte by byte where only ASCII is at stake, since the bytes of longer
 * UTF-8 sequences are all 0x80 or above, and by whole characters where white space matters. The
 * append functions add to the caller's string and keep what it already held.
 */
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

// The result views either text or scratch, so both must outlive it and scratch must stay unchanged
// meanwhile. NUL and CR go before the trim because a NUL is no white space and would shield blanks
// behind it.
std::string_view clean_text_view(std::string_view text, std::size_t limit, std::string& scratch) {
    if (text.empty()) return text;  // many mapped cells are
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
        // Copies the character's whole byte sequence, so a no-break space survives intact; a dot
        // is dropped, and 12.34 becomes 1234.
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

// First name, one blank and last name, trimmed, appended to `out`.
void append_first_and_last(std::string& out, const Contact& c) {
    const std::size_t start = out.size();
    out.reserve(start + c.first_name.size() + 1 + c.last_name.size());
    out.append(c.first_name).append(" ").append(c.last_name);
    const std::string_view both = std::string_view(out).substr(start);
    const std::string_view trimmed = trim(both);
    if (trimmed.size() == both.size()) return;
    // The offset is taken while the views still match out; then the tail is cut before the lead.
    // An empty first name with last name Lee gives " Lee": lead 1, size kept at 4, 1 erased,
    // leaving "Lee".
    const auto lead = static_cast<std::size_t>(trimmed.data() - both.data());
    out.resize(start + lead + trimmed.size());
    out.erase(start, lead);
}

std::string first_and_last(const Contact& c) {
    std::string both;
    append_first_and_last(both, c);
    return both;
}

// Callers skip empty pieces, which would leave a separator with nothing after it.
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
    // Built in the fields' own room: a contact may be reused from row to row.
    if (contact.full_name.empty()) {
        // full_name is both the target and part of the contact passed; this works because only
        // first_name and last_name are read.
        append_first_and_last(contact.full_name, contact);
        return;
    }
    if (!contact.first_name.empty() || !contact.last_name.empty()) return;
    const std::string_view full = contact.full_name;
    for (std::size_t i = 0; i < full.size();) {
        const std::size_t start = i;
        if (is_white_space(utf8::next(full, i))) {
            // The split is at the first white space: "One Two Three" gives first name "One" and
            // last name "Two Three".
            contact.first_name.assign(full.substr(0, start));
            contact.last_name.assign(trim(full.substr(start)));
            return;
        }
    }
    contact.first_name = contact.full_name;
}

bool append_name_key(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    bool pending_blank = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t begin = i;
        if (is_white_space(utf8::next(text, i))) {
            // A blank is only noted here and written before the next character, so runs shrink to
            // one blank and none starts or ends the key: "  Ann   LEE " becomes "ann lee".
            pending_blank = out.size() > start;
            continue;
        }
        if (pending_blank) out.push_back(' ');
        pending_blank = false;
        out.append(text.substr(begin, i - begin));
    }
    if (out.size() == start) return false;
    // Lower-cased in one go, as a final sigma depends on the letters around it.
    lower_from(out, start);
    return true;
}

std::optional<std::string> name_key(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    if (!append_name_key(key, text)) return std::nullopt;
    return key;
}

bool append_phone_key(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    for (const char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
    const std::size_t digits = out.size() - start;
    if (digits < limits::min_phone_digits) {
        // Takes back the digits already added, so a failed call leaves out as it was.
        out.resize(start);
        return false;
    }
    // An 11-digit number starting with 8 shares the key of its +7 form: 8 900 000-00-00 and +7 900
    // 000-00-00 both give 79000000000.
    if (digits == 11 && out[start] == '8') out[start] = '7';
    return true;
}

std::optional<std::string> phone_key(std::string_view text) {
    std::string key;
    if (!append_phone_key(key, text)) return std::nullopt;
    return key;
}

// Must agree with append_phone_key on what counts as enough digits.
bool has_phone_key(std::string_view text) {
    // Done once there are enough digits: most numbers have a few more.
    std::size_t digits = 0;
    for (const char c : text)
        if (c >= '0' && c <= '9' && ++digits == limits::min_phone_digits) return true;
    return false;
}

bool has_valid_phone(const Contact& contact) {
    if (!contact.phone.empty() && has_phone_key(contact.phone)) return true;
    for (const Phone& p : contact.phones)
        if (!p.number.empty() && has_phone_key(p.number)) return true;
    return false;
}

// Tests the name fields and the single phone and email; the phones and emails lists are not
// consulted.
bool has_content(const Contact& contact) {
    return !contact.first_name.empty() || !contact.last_name.empty() || !contact.full_name.empty() ||
           !contact.phone.empty() || !contact.email.empty();
}

}  // namespace vcf_core
