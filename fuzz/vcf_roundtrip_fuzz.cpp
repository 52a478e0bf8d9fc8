// Random contacts, shaped as the readers shape them, through write_vcf and
// back through parse_vcf must keep their fields.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

    const auto back = parse_vcf(write_vcf({c}));
    if (!back || back->size() != 1) std::abort();
    const Contact& r = back->front();
    // The tel: form of a phone with an extension carries no blanks.
    auto same = [](const Phone& a, const Phone& b) {
        return a.extension == b.extension &&
               (a.extension.empty() ? a.number == b.number : digits_only(a.number) == digits_only(b.number));
    };
    bool same_phone = same({c.phone, c.extension}, {r.phone, r.extension}) && c.phones.size() == r.phones.size();
    for (std::size_t i = 0; same_phone && i < c.phones.size(); ++i) same_phone = same(c.phones[i], r.phones[i]);
    if (r.first_name != c.first_name || r.last_name != c.last_name || r.full_name != c.full_name || !same_phone || r.email != c.email || r.emails != c.emails ||
        r.organization != c.organization || r.note != c.note) {
        const std::string written = write_vcf({c});
        std::fprintf(stderr, "round trip changed the contact; written:\n%s\n", written.c_str());
        const std::pair<const std::string*, const std::string*> pairs[] = {
            {&c.first_name, &r.first_name}, {&c.last_name, &r.last_name}, {&c.full_name, &r.full_name},
            {&c.phone, &r.phone},           {&c.email, &r.email},         {&c.organization, &r.organization},
            {&c.note, &r.note}};
        for (const auto& [want, got] : pairs)
            if (*want != *got) std::fprintf(stderr, "[%s]\n  -> [%s]\n", want->c_str(), got->c_str());
        std::abort();
    }
    return 0;
}
