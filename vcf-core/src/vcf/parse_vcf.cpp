#include <algorithm>

#include "ascii.hpp"
#include "byte_search.hpp"
#include "vcf/logical_lines.hpp"
#include "vcf/value_coding.hpp"
#include "vcf_core/charset.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"
#include "vcf_core/vcf.hpp"

namespace vcf_core {

namespace {

enum class Property : std::uint8_t { other, n, fn, tel, email, org, note };

// Whether the full upper-case mapping of `text` is `upper` (ASCII capitals).
// Every character maps to at least one, so a longer text cannot match.
// Upper-casing maps each character on its own and ASCII to ASCII, so an
// ASCII prefix is compared in place and ICU sees only what follows a match.
bool upper_equals(std::string_view text, std::string_view upper) {
    if (text == upper) return true;  // as markers are nearly always written
    std::size_t i = 0;
    for (; i < text.size() && static_cast<unsigned char>(text[i]) < 0x80; ++i) {
        const char c = text[i];
        if (i == upper.size() || ascii_upper(c) != upper[i]) return false;
    }
    if (i == text.size()) return i == upper.size();
    return text.size() <= 4 * upper.size() && to_upper(text) == upper;
}

Property property_of(std::string_view name) {
    // A group prefix ("item1.") goes; upper-casing never makes a '.'.
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    // An ASCII name of up to five letters is upper-cased once and matched by length.
    if (name.size() <= 5) {
        char upper[5];
        bool ascii = true;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char c = name[i];
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            upper[i] = ascii_upper(c);
        }
        if (ascii) {
            const std::string_view u(upper, name.size());
            switch (name.size()) {
            case 1: return u == "N" ? Property::n : Property::other;
            case 2: return u == "FN" ? Property::fn : Property::other;
            case 3: return u == "TEL" ? Property::tel : u == "ORG" ? Property::org : Property::other;
            case 4: return u == "NOTE" ? Property::note : Property::other;
            case 5: return u == "EMAIL" ? Property::email : Property::other;
            default: return Property::other;
            }
        }
    } else if (name.size() <= 5 * 4) {
        // Every character maps to at least one, so a longer ASCII name matches nothing.
        bool ascii = true;
        for (const char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) return Property::other;
    } else {
        return Property::other;
    }
    struct Known {
        std::string_view name;
        Property property;
    };
    static constexpr Known known[] = {{"N", Property::n},         {"FN", Property::fn},   {"TEL", Property::tel},
                                      {"EMAIL", Property::email}, {"ORG", Property::org}, {"NOTE", Property::note}};
    // An ASCII first letter rules out every name but those starting with it.
    const char first = name.empty() ? '\0' : name.front();
    const bool ascii = static_cast<unsigned char>(first) < 0x80;
    const char first_upper = ascii_upper(first);
    for (const Known& k : known)
        if ((!ascii || k.name.front() == first_upper) && upper_equals(name, k.name)) return k.property;
    return Property::other;
}

// Fills the card from one property line inside it.
class CardFiller {
public:
    void line(Contact& card, std::string_view line) {
        // The name first: a line of any other property is not split further.
        std::size_t colon = find_either(line, 0, ';', ':');
        if (colon == line.size()) return;
        const Property property = property_of(line.substr(0, colon));
        if (property == Property::other) return;
        // The header split at ';' up to the first ':' in one pass, sixteen bytes at a time.
        pieces_.clear();
        std::size_t start = 0;
        for (; colon < line.size() && line[colon] == ';'; colon = find_either(line, start, ';', ':')) {
            pieces_.push_back(line.substr(start, colon - start));
            start = colon + 1;
        }
        if (colon == line.size()) return;
        pieces_.push_back(line.substr(start, colon - start));
        const std::string_view raw = line.substr(colon + 1);
        if (property == Property::fn && !card.full_name.empty()) return;
        if (property == Property::org && !card.organization.empty()) return;
        if (property == Property::note && !card.note.empty()) return;
        const ValueCoding coding = value_coding(std::span(pieces_).subspan(1));
        switch (property) {
        case Property::n: name(card, raw, coding); break;
        case Property::fn: decode_value(raw, coding, limits::max_name_chars, card.full_name, decoded_); break;
        case Property::tel:
            // Numbers and addresses are copied on when stored: filed from a view of the value.
            add_phone(card, decoded_view(raw, coding, limits::max_note_chars, value_, decoded_), "");
            break;
        case Property::email:
            add_email(card, decoded_view(raw, coding, limits::max_note_chars, value_, decoded_));
            break;
        case Property::org: card.organization = organization(raw, coding); break;
        case Property::note: decode_value(raw, coding, limits::max_note_chars, card.note, decoded_); break;
        case Property::other: break;
        }
    }

private:
    // Split at every ';' before unescaping, so "O\;Brien" splits too.
    void name(Contact& card, std::string_view raw, const ValueCoding& coding) {
        const std::size_t first = raw.find(';');
        decode_value(raw.substr(0, first), coding, limits::max_name_chars, card.last_name, decoded_);
        if (first == std::string_view::npos) {
            card.first_name.clear();
            return;
        }
        const std::string_view rest = raw.substr(first + 1);
        decode_value(rest.substr(0, rest.find(';')), coding, limits::max_name_chars, card.first_name, decoded_);
    }

    std::string organization(std::string_view raw, const ValueCoding& coding) {
        // Cleaning copies it anyway: decoded into the reused text.
        std::string& org = value_;
        decode_value(raw, coding, limits::max_name_chars, org, decoded_);
        for (char& c : org)
            if (c == ';') c = ' ';
        return clean_text(org, limits::max_name_chars);
    }

    std::vector<std::string_view> pieces_;
    std::string value_;    // a cleaned number or address, or an organization on its way to cleaning
    std::string decoded_;  // a value's decoded octets on their way into `value_` or the card
};

// The reader proper, on valid UTF-8.
Result<std::vector<Contact>> parse_valid_text(std::string_view text) {
    // Made only when it is the answer: most texts have no line too long.
    const auto line_too_long = [] { return std::unexpected(CoreError::vcf_line_too_long(limits::max_vcf_line_chars)); };
    std::vector<Contact> contacts;
    // Room for as many cards as the text can hold, so the list is never moved while it grows:
    // a card takes two lines, BEGIN:VCARD and END:VCARD, of eleven and nine characters.
    constexpr std::size_t shortest_card = 11 + 1 + 9;
    contacts.reserve(std::min(text.size() / shortest_card + 1, limits::max_contacts));
    // The open card is built in place at the end of the list, not moved there at its END line.
    bool open = false;
    CardFiller filler;
    LineReader reader(text, limits::max_vcf_line_chars);
    while (const auto logical = reader.next()) {
        const std::string_view line = trim(*logical);
        if (line.empty()) continue;
        // Only an 'e', a 'b' or a non-ASCII first letter can begin either marker.
        const auto first = static_cast<unsigned char>(line.front());
        const bool maybe_end = first >= 0x80 || (first | 0x20) == 'e';
        const bool maybe_begin = first >= 0x80 || (first | 0x20) == 'b';
        if (maybe_end && upper_equals(line, "END:VCARD")) {
            if (!open) continue;
            open = false;
            Contact& card = contacts.back();
            finalize_names(card);
            if (has_content(card)) {
                if (contacts.size() - 1 == limits::max_contacts) {
                    // A line too long anywhere, even further on, fails the text as that.
                    if (reader.any_too_long()) return line_too_long();
                    return std::unexpected(CoreError::too_many_contacts(limits::max_contacts));
                }
            } else {
                contacts.pop_back();
            }
            continue;
        }
        if (maybe_begin && upper_equals(line, "BEGIN:VCARD")) {
            // A card still open is lost.
            if (open) contacts.back() = Contact{};
            else contacts.emplace_back();
            open = true;
            continue;
        }
        if (open) filler.line(contacts.back(), line);
    }
    if (reader.any_too_long()) return line_too_long();
    if (open) contacts.pop_back();
    return contacts;  // a card without END:VCARD is dropped
}

}  // namespace

Result<std::vector<Contact>> parse_vcf(std::string_view text) {
    // Callers hand in decoded text; anything else is made valid UTF-8 first.
    if (utf8::is_valid(text)) return parse_valid_text(text);
    return parse_valid_text(decode_bytes(text, Encoding::utf_8));
}

Result<std::vector<Contact>> read_vcf(std::string_view bytes, std::optional<std::string> decoded) {
    // Decoded text is valid UTF-8: it is not checked again.
    if (decoded) return parse_valid_text(*decoded);
    std::string storage;
    return parse_valid_text(decode_text(bytes, storage));
}

}  // namespace vcf_core
