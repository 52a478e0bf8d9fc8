#include "workbook/xml_reader.hpp"

#include <charconv>

#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

constexpr std::size_t max_depth = 1000;

bool ends_name(char c) { return is_xml_space(c) || c == '/' || c == '>' || c == '='; }

std::string_view local_part(std::string_view qualified) {
    const std::size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

bool append_reference(std::string_view name, std::string& out) {
    if (name == "lt") out.push_back('<');
    else if (name == "gt") out.push_back('>');
    else if (name == "amp") out.push_back('&');
    else if (name == "quot") out.push_back('"');
    else if (name == "apos") out.push_back('\'');
    else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t cp = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) return false;
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        utf8::append(out, cp);
    } else {
        return false;
    }
    return true;
}

// Literal text with its line ends as XML hands them on: CR LF and a lone CR become LF.
// A CR that a reference spells out (&#13;) is no line end and stays.
void append_literal(std::string_view raw, std::string& out) {
    for (std::size_t cr; (cr = raw.find('\r')) != std::string_view::npos;) {
        out.append(raw.substr(0, cr));
        out.push_back('\n');
        raw.remove_prefix(cr + (cr + 1 < raw.size() && raw[cr + 1] == '\n' ? 2 : 1));
    }
    out.append(raw);
}

}  // namespace

bool xml_unescape(std::string_view raw, std::string& out) {
    out.clear();
    std::size_t from = 0;
    for (std::size_t amp; (amp = raw.find('&', from)) != std::string_view::npos;) {
        append_literal(raw.substr(from, amp - from), out);
        const std::size_t semi = raw.find(';', amp);
        if (semi == std::string_view::npos || semi - amp > 12) return false;
        if (!append_reference(raw.substr(amp + 1, semi - amp - 1), out)) return false;
        from = semi + 1;
    }
    append_literal(raw.substr(from), out);
    return true;
}

XmlReader::XmlReader(std::string_view document) : doc_(document) {
    if (doc_.starts_with("\xEF\xBB\xBF")) doc_.remove_prefix(3);
    // Checked once here, so every text handed out is valid UTF-8.
    if (!utf8::is_valid(doc_)) failed_ = true;
}

XmlReader::Token XmlReader::fail() {
    failed_ = true;
    return Token::done;
}

std::optional<std::string_view> XmlReader::attribute(std::string_view name) const {
    const bool qualified = name.find(':') != std::string_view::npos;
    for (const auto& [attribute_name, value] : attributes_)
        if ((qualified ? attribute_name : local_part(attribute_name)) == name) return value;
    return std::nullopt;
}

std::string XmlReader::attribute_text(std::string_view name) const {
    std::string out;
    if (const auto raw = attribute(name)) {
        if (!xml_unescape(*raw, out)) {
            out.clear();
            append_literal(*raw, out);
        }
    }
    return out;
}

XmlReader::Token XmlReader::next() {
    if (failed_) return Token::done;
    if (pending_end_) {
        pending_end_ = false;
        open_.pop_back();
        return Token::end;
    }
    while (pos_ < doc_.size()) {
        if (doc_[pos_] != '<') {
            std::size_t lt = doc_.find('<', pos_);
            if (lt == std::string_view::npos) lt = doc_.size();
            const std::string_view raw = doc_.substr(pos_, lt - pos_);
            pos_ = lt;
            if (open_.empty()) {
                for (const char c : raw)
                    if (!is_xml_space(c)) return fail();
                continue;
            }
            if (!xml_unescape(raw, text_)) return fail();
            return Token::text;
        }
        const std::string_view rest = doc_.substr(pos_);
        if (rest.starts_with("<?")) {
            const std::size_t close = doc_.find("?>", pos_ + 2);
            if (close == std::string_view::npos) return fail();
            pos_ = close + 2;
        } else if (rest.starts_with("<!--")) {
            const std::size_t close = doc_.find("-->", pos_ + 4);
            if (close == std::string_view::npos) return fail();
            pos_ = close + 3;
        } else if (rest.starts_with("<![CDATA[")) {
            const std::size_t close = doc_.find("]]>", pos_ + 9);
            if (close == std::string_view::npos || open_.empty()) return fail();
            text_.clear();
            append_literal(doc_.substr(pos_ + 9, close - pos_ - 9), text_);
            pos_ = close + 3;
            return Token::text;
        } else if (rest.starts_with("<!")) {
            return fail();  // no document types: their entities could expand without end
        } else if (rest.starts_with("</")) {
            return end_tag();
        } else {
            return start_tag();
        }
    }
    if (!open_.empty() || !root_seen_) return fail();
    return Token::done;
}

XmlReader::Token XmlReader::start_tag() {
    if (open_.empty() && root_seen_) return fail();
    if (open_.size() >= max_depth) return fail();
    std::size_t i = pos_ + 1;
    const std::size_t name_start = i;
    while (i < doc_.size() && !ends_name(doc_[i])) ++i;
    const std::string_view qualified = doc_.substr(name_start, i - name_start);
    if (qualified.empty()) return fail();
    attributes_.clear();
    bool self_closing = false;
    for (;;) {
        while (i < doc_.size() && is_xml_space(doc_[i])) ++i;
        if (i >= doc_.size()) return fail();
        if (doc_[i] == '>') {
            ++i;
            break;
        }
        if (doc_[i] == '/') {
            if (i + 1 >= doc_.size() || doc_[i + 1] != '>') return fail();
            i += 2;
            self_closing = true;
            break;
        }
        const std::size_t attr_start = i;
        while (i < doc_.size() && !ends_name(doc_[i])) ++i;
        const std::string_view attr_name = doc_.substr(attr_start, i - attr_start);
        while (i < doc_.size() && is_xml_space(doc_[i])) ++i;
        if (attr_name.empty() || i >= doc_.size() || doc_[i] != '=') return fail();
        ++i;
        while (i < doc_.size() && is_xml_space(doc_[i])) ++i;
        if (i >= doc_.size() || (doc_[i] != '"' && doc_[i] != '\'')) return fail();
        const char quote = doc_[i++];
        // One pass to the closing quote, refusing '<' on the way: values are short, memchr calls cost more.
        std::size_t close = i;
        while (close < doc_.size() && doc_[close] != quote && doc_[close] != '<') ++close;
        if (close == doc_.size() || doc_[close] == '<') return fail();
        const std::string_view value = doc_.substr(i, close - i);
        attributes_.emplace_back(attr_name, value);
        i = close + 1;
    }
    pos_ = i;
    root_seen_ = true;
    open_.push_back(qualified);
    name_ = local_part(qualified);
    pending_end_ = self_closing;
    return Token::start;
}

XmlReader::Token XmlReader::end_tag() {
    const std::size_t close = doc_.find('>', pos_ + 2);
    if (close == std::string_view::npos || open_.empty()) return fail();
    std::string_view qualified = doc_.substr(pos_ + 2, close - pos_ - 2);
    while (!qualified.empty() && is_xml_space(qualified.back())) qualified.remove_suffix(1);
    if (qualified != open_.back()) return fail();
    open_.pop_back();
    name_ = local_part(qualified);
    pos_ = close + 1;
    return Token::end;
}

void XmlReader::skip() {
    std::size_t depth = 1;
    while (depth > 0) {
        switch (next()) {
        case Token::start: ++depth; break;
        case Token::end: --depth; break;
        case Token::text: break;
        case Token::done: return;
        }
    }
}

}  // namespace vcf_core
