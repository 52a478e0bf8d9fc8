#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vcf_core/text.hpp"
#include "vcf_core/vcf.hpp"

namespace vcf_core {

namespace {

constexpr std::size_t unfolded_octets = 75;

constexpr auto escaped_chars = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("\\;,\n")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// The position of the first character to escape from `from` on, or the size
// of `text`: sixteen bytes a step, most values having none.
std::size_t find_escaped(std::string_view text, std::size_t from) {
    const std::size_t n = text.size();
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i backslash = _mm_set1_epi8('\\'), semicolon = _mm_set1_epi8(';');
        const __m128i comma = _mm_set1_epi8(','), line_feed = _mm_set1_epi8('\n');
        // Bit i set when byte i of the 16 at `at` is one to escape.
        auto hits = [&](std::size_t at) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, backslash), _mm_cmpeq_epi8(b, semicolon)),
                                             _mm_or_si128(_mm_cmpeq_epi8(b, comma), _mm_cmpeq_epi8(b, line_feed)));
            return static_cast<unsigned>(_mm_movemask_epi8(any));
        };
        for (; n - from >= 16; from += 16)
            if (const unsigned mask = hits(from)) return from + static_cast<std::size_t>(std::countr_zero(mask));
        if (from == n) return n;
        // The last sixteen bytes, those before `from` shifted out.
        const std::size_t last = n - 16;
        const unsigned mask = hits(last) >> (from - last);
        return mask ? from + static_cast<std::size_t>(std::countr_zero(mask)) : n;
    }
#endif
    while (from < n && !escaped_chars[static_cast<unsigned char>(text[from])]) ++from;
    return from;
}

// Runs without a character to escape are copied whole.
void append_escaped(std::string& out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = find_escaped(text, 0); i < text.size(); i = find_escaped(text, run)) {
        out.append(text.substr(run, i - run));
        out.push_back('\\');
        out.push_back(text[i] == '\n' ? 'n' : text[i]);
        run = i + 1;
    }
    out.append(text.substr(run));
}

}  // namespace

std::string vcard_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    append_escaped(out, text);
    return out;
}

namespace {

// Each logical line is written straight into the output and folded there
// only when it is too long, which few lines are.
class CardWriter {
public:
    CardWriter(std::string& out, std::string& long_line) : out_(out), long_line_(long_line) {}

    // Starts a logical line with its fixed text.
    CardWriter& begin(std::string_view fixed) {
        start_ = out_.size();
        out_.append(fixed);
        return *this;
    }
    CardWriter& raw(std::string_view text) {
        out_.append(text);
        return *this;
    }
    CardWriter& escaped(std::string_view text) {
        append_escaped(out_, text);
        return *this;
    }
    CardWriter& without_spaces(std::string_view text) {
        for (std::size_t from = 0; from < text.size();) {
            std::size_t space = text.find(' ', from);
            if (space == std::string_view::npos) space = text.size();
            out_.append(text.substr(from, space - from));
            from = space + 1;
        }
        return *this;
    }
    void end() {
        if (out_.size() - start_ <= unfolded_octets) {
            out_.append("\r\n");
            return;
        }
        long_line_.assign(out_, start_);
        out_.resize(start_);
        append_folded(out_, long_line_);
    }
    void line(std::string_view fixed) { begin(fixed).end(); }

private:
    std::string& out_;
    std::string& long_line_;
    std::size_t start_ = 0;
};

void write_phone(CardWriter& w, std::string_view number, std::string_view extension) {
    if (number.empty()) return;
    if (extension.empty()) w.begin("TEL;TYPE=CELL:").escaped(number).end();
    else w.begin("TEL;VALUE=uri;TYPE=voice:tel:").without_spaces(number).raw(";ext=").raw(extension).end();
}

void write_card(CardWriter& w, const Contact& c) {
    w.line("BEGIN:VCARD");
    w.line("VERSION:3.0");
    if (!c.first_name.empty() || !c.last_name.empty()) {
        w.begin("N:").escaped(c.last_name).raw(";").escaped(c.first_name).raw(";;;").end();
        // display_name is the full name whenever there is one: no copy then.
        if (c.full_name.empty()) w.begin("FN:").escaped(display_name(c)).end();
        else w.begin("FN:").escaped(c.full_name).end();
    } else if (!c.full_name.empty()) {
        w.begin("N:;").escaped(c.full_name).raw(";;;").end();
        w.begin("FN:").escaped(c.full_name).end();
    }
    write_phone(w, c.phone, c.extension);
    for (const Phone& p : c.phones) write_phone(w, p.number, p.extension);
    if (!c.email.empty()) w.begin("EMAIL;TYPE=INTERNET:").escaped(c.email).end();
    for (const std::string& e : c.emails)
        if (!e.empty()) w.begin("EMAIL;TYPE=INTERNET:").escaped(e).end();
    if (!c.organization.empty()) w.begin("ORG:").escaped(c.organization).end();
    if (!c.note.empty()) w.begin("NOTE:").escaped(c.note).end();
    w.line("END:VCARD");
}

}  // namespace

void VcardWriter::reserve_for(std::size_t cards, std::size_t value_bytes) {
    // The fixed lines of a card and its line texts, the names again in FN, a
    // few escapes: reserved room that stays unused is never touched.
    constexpr std::size_t card_bytes = 64;
    out_.reserve(out_.size() + cards * card_bytes + 2 * value_bytes);
}

VcardWriter::VcardWriter(std::function<void(std::string_view)> write, std::size_t piece_bytes)
    : write_(std::move(write)), piece_bytes_(piece_bytes) {
    // A card rarely passes a few kilobytes: the last one seldom makes a piece grow.
    out_.reserve(piece_bytes + piece_bytes / 4);
}

void VcardWriter::add(const Contact& contact) {
    if (!has_content(contact)) return;
    CardWriter writer(out_, long_line_);
    write_card(writer, contact);
    out_.append("\r\n");
    if (write_ && out_.size() >= piece_bytes_) flush();
}

void VcardWriter::flush() {
    if (out_.empty()) return;
    write_(out_);
    out_.clear();
}

std::string write_vcf(const std::vector<Contact>& contacts) {
    VcardWriter writer;
    std::size_t value_bytes = 0;
    for (const Contact& c : contacts) {
        value_bytes += c.first_name.size() + c.last_name.size() + c.full_name.size() + c.phone.size() +
                       c.extension.size() + c.email.size() + c.organization.size() + c.note.size();
        for (const Phone& p : c.phones) value_bytes += p.number.size() + p.extension.size();
        for (const std::string& e : c.emails) value_bytes += e.size();
    }
    writer.reserve_for(contacts.size(), value_bytes);
    for (const Contact& c : contacts) writer.add(c);
    return writer.take_text();
}

}  // namespace vcf_core
