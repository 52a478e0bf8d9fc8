// Random contacts, shaped as the readers shape them, through write_vcf and
// back through parse_vcf must keep their fields; only a value written as one
// UTF-8 Q encoded word comes back changed: decoded, by the reader's own rule.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ascii.hpp"
#include "vcf_core/charset.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"
#include "vcf_core/vcf.hpp"

using namespace vcf_core;

namespace {

// Fields are separated by 0x01 in the fuzz input.
std::vector<std::string> fields_of(std::string_view bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (out.size() < 12) {
        const std::size_t end = bytes.find('\x01', start);
        out.push_back(std::string(bytes.substr(start, end == std::string_view::npos ? bytes.npos : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    out.resize(12);
    return out;
}

// As a cell becomes a name: cleaned and cut. A ';' is a component separator in
// N and ORG, so a reader never yields one there.
std::string field(const std::string& raw, std::size_t limit, bool structured) {
    std::string text = utf8::is_valid(raw) ? strip_control_chars(raw) : std::string();
    if (structured)
        for (char& c : text)
            if (c == ';') c = ',';
    // The reader trims every value; a cut that ends in white space would not
    // come back, so trim after the cut too.
    return std::string(trim(clean_text(text, limit)));
}

// Backslash escapes as the reader resolves them; unknown ones stay whole.
std::string unescaped(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        const char next = raw[++i];
        if (next == 'n' || next == 'N') out += '\n';
        else if (next == ',' || next == ';' || next == '\\') out += next;
        else out += {'\\', next};
    }
    return out;
}

// What the reader makes of a raw value: a whole value of one UTF-8 Q encoded
// word comes back decoded, then unescaped, cleaned, trimmed and cut.
std::string read_value(std::string_view raw, std::size_t limit) {
    std::string text(raw);
    if (raw.size() >= 12 && ascii_iequals(raw.substr(0, 10), "=?utf-8?q?") && raw.ends_with("?=")) {
        std::string word(raw.substr(10, raw.size() - 12));
        for (char& c : word)
            if (c == '_') c = ' ';
        text = decode_bytes(quoted_printable_decode(word), Encoding::utf_8);
    }
    return clean_text(strip_control_chars(unescaped(text)), limit);
}

// What the reader gives for a value that the writer escaped.
std::string read_written(std::string_view value, std::size_t limit) { return read_value(vcard_escape(value), limit); }

// The contact the reader should give for the card written for `c`.
Contact expected_back(const Contact& c) {
    Contact e;
    if (!c.first_name.empty() || !c.last_name.empty()) {
        // N is split at every ';' before decoding; the fields hold none of their own.
        e.last_name = read_written(c.last_name, 255);
        e.first_name = read_written(c.first_name, 255);
        e.full_name = read_written(display_name(c), 255);
    } else if (!c.full_name.empty()) {
        e.first_name = read_written(c.full_name, 255);
        e.full_name = read_written(c.full_name, 255);
    }
    e.phone = c.phone;
    e.extension = c.extension;
    e.phones = c.phones;
    if (!c.email.empty()) add_email(e, read_written(c.email, 5000));
    for (const std::string& email : c.emails)
        if (!email.empty()) add_email(e, read_written(email, 5000));
    if (!c.organization.empty()) {
        std::string org = read_written(c.organization, 255);
        for (char& ch : org)
            if (ch == ';') ch = ' ';
        e.organization = clean_text(org, 255);
    }
    e.note = read_written(c.note, 5000);
    finalize_names(e);
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto f = fields_of(std::string_view(reinterpret_cast<const char*>(data), size));
    Contact c;
    // A full name built from two long parts outgrows the 255 characters FN
    // is read with; keep the parts short enough for it.
    c.first_name = field(f[0], 127, true);
    c.last_name = field(f[1], 127, true);
    c.full_name = field(f[2], 255, true);
    add_phone(c, field(f[3], 5000, false), digits_only(f[4]));
    add_phone(c, field(f[5], 5000, false), "");
    add_email(c, field(f[6], 5000, false));
    add_email(c, field(f[7], 5000, false));
    c.organization = field(f[8], 255, true);
    c.note = field(f[9], 5000, false);
    finalize_names(c);
    if (!has_content(c)) return 0;

    const Contact e = expected_back(c);
    const std::string written = write_vcf({c});
    const auto back = parse_vcf(written);
    if (!back || back->size() != (has_content(e) ? 1u : 0u)) {
        std::fprintf(stderr, "round trip gave %s; written:\n%s\n", back ? "another card count" : "an error",
                     written.c_str());
        std::abort();
    }
    if (back->empty()) return 0;
    const Contact& r = back->front();
    // The tel: form of a phone with an extension carries no blanks.
    auto same = [](const Phone& a, const Phone& b) {
        return a.extension == b.extension &&
               (a.extension.empty() ? a.number == b.number : digits_only(a.number) == digits_only(b.number));
    };
    bool same_phone = same({e.phone, e.extension}, {r.phone, r.extension}) && e.phones.size() == r.phones.size();
    for (std::size_t i = 0; same_phone && i < e.phones.size(); ++i) same_phone = same(e.phones[i], r.phones[i]);
    if (r.first_name != e.first_name || r.last_name != e.last_name || r.full_name != e.full_name || !same_phone ||
        r.email != e.email || r.emails != e.emails || r.organization != e.organization || r.note != e.note) {
        std::fprintf(stderr, "round trip changed the contact; written:\n%s\n", written.c_str());
        const std::pair<const std::string*, const std::string*> pairs[] = {{&e.first_name, &r.first_name},
                                                                           {&e.last_name, &r.last_name},
                                                                           {&e.full_name, &r.full_name},
                                                                           {&e.phone, &r.phone},
                                                                           {&e.email, &r.email},
                                                                           {&e.organization, &r.organization},
                                                                           {&e.note, &r.note}};
        for (const auto& [want, got] : pairs)
            if (*want != *got) std::fprintf(stderr, "[%s]\n  -> [%s]\n", want->c_str(), got->c_str());
        std::abort();
    }
    return 0;
}
