#include "vcf_core/text.hpp"
#include "vcf_core/vcf.hpp"

namespace vcf_core {

namespace {

void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\': out.append("\\\\"); break;
            case ';': out.append("\\;"); break;
            case ',': out.append("\\,"); break;
            case '\n': out.append("\\n"); break;
            default: out.push_back(c);
        }
    }
}

}  // namespace

std::string vcard_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    append_escaped(out, text);
    return out;
}

namespace {

class CardWriter {
public:
    explicit CardWriter(std::string& out) : out_(out) {}

    // Starts a logical line with its fixed text.
    CardWriter& begin(std::string_view fixed) {
        line_.assign(fixed);
        return *this;
    }
    CardWriter& raw(std::string_view text) {
        line_.append(text);
        return *this;
    }
    CardWriter& escaped(std::string_view text) {
        append_escaped(line_, text);
        return *this;
    }
    void end() {
        bool first = true;
        for (const std::string_view piece : fold_line(line_)) {
            if (!first) out_.push_back(' ');
            out_.append(piece).append("\r\n");
            first = false;
        }
    }
    void line(std::string_view fixed) { begin(fixed).end(); }

private:
    std::string& out_;
    std::string line_;
};

std::string without_spaces(std::string_view number) {
    std::string out;
    out.reserve(number.size());
    for (const char c : number)
        if (c != ' ') out.push_back(c);
    return out;
}

void write_phone(CardWriter& w, std::string_view number, std::string_view extension) {
    if (number.empty()) return;
    if (extension.empty())
        w.begin("TEL;TYPE=CELL:").escaped(number).end();
    else
        w.begin("TEL;VALUE=uri;TYPE=voice:tel:").raw(without_spaces(number)).raw(";ext=").raw(extension).end();
}

void write_card(CardWriter& w, const Contact& c) {
    w.line("BEGIN:VCARD");
    w.line("VERSION:3.0");
    if (!c.first_name.empty() || !c.last_name.empty()) {
        w.begin("N:").escaped(c.last_name).raw(";").escaped(c.first_name).raw(";;;").end();
        w.begin("FN:").escaped(display_name(c)).end();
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

std::string write_vcf(const std::vector<Contact>& contacts) {
    std::string out;
    CardWriter writer(out);
    for (const Contact& c : contacts) {
        if (!has_content(c)) continue;
        write_card(writer, c);
        out.append("\r\n");
    }
    return out;
}

}  // namespace vcf_core
