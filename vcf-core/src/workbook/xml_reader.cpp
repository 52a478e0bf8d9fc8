#include "workbook/xml_reader.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "byte_search.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

constexpr std::size_t max_depth = 1000;

// What ends a name: XML white space, '/', '>' and '='; looked up, as names are most of a sheet's bytes.
constexpr std::array<bool, 256> name_ends = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : {' ', '\t', '\n', '\r', '/', '>', '='}) ends[c] = true;
    return ends;
}();

bool ends_name(char c) { return name_ends[static_cast<unsigned char>(c)]; }

// Names are a few bytes long: compared here, a byte at a time, instead of by a call to memcmp.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Moves `i` past the name that starts there; `local` is its part after the last colon.
// Inlined where it is called: every tag and attribute has a name, most a byte or two long.
[[gnu::always_inline]] inline std::string_view scan_name(std::string_view doc, std::size_t& i,
                                                         std::string_view& local) {
    const std::size_t start = i;
    std::size_t local_start = i;
    for (; i < doc.size() && !ends_name(doc[i]); ++i)
        if (doc[i] == ':') local_start = i + 1;
    local = doc.substr(local_start, i - local_start);
    return doc.substr(start, i - start);
}

// Writes what the reference `name` (without '&' and ';') stands for at `out`; null when malformed.
char* put_reference(std::string_view name, char* out) {
    // Character references first: text in other scripts is mostly those.
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t cp = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) return nullptr;
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return nullptr;
        return utf8::put(out, cp);
    }
    if (name == "lt") *out = '<';
    else if (name == "gt") *out = '>';
    else if (name == "amp") *out = '&';
    else if (name == "quot") *out = '"';
    else if (name == "apos") *out = '\'';
    else return nullptr;
    return out + 1;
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
    // Nothing resolves to more bytes than spell it: the text is written straight into room for all of it.
    bool valid = true;
    out.resize_and_overwrite(raw.size(), [&](char* data, std::size_t) {
        char* at = data;
        std::size_t from = 0;
        // Text in other scripts is runs of references: the byte at hand is looked at before a search.
        const auto next_special = [&](std::size_t at) {
            return at < raw.size() && raw[at] == '&' ? at : find_either(raw, at, '&', '\r');
        };
        for (std::size_t i; (i = next_special(from)) < raw.size(); from = i) {
            at = std::copy(raw.begin() + static_cast<std::ptrdiff_t>(from),
                           raw.begin() + static_cast<std::ptrdiff_t>(i), at);
            if (raw[i] == '\r') {
                *at++ = '\n';
                i += i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
                continue;
            }
            // A reference is a few bytes: its ';' looked for a byte at a time, no further than 12 on.
            const std::size_t limit = std::min(raw.size(), i + 13);
            std::size_t semi = i + 1;
            while (semi < limit && raw[semi] != ';') ++semi;
            if (semi >= limit || !(at = put_reference(raw.substr(i + 1, semi - i - 1), at))) {
                valid = false;
                return std::size_t{0};
            }
            i = semi + 1;
        }
        at = std::copy(raw.begin() + static_cast<std::ptrdiff_t>(from), raw.end(), at);
        return static_cast<std::size_t>(at - data);
    });
    return valid;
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
    // Names asked for are a few bytes: looked through here rather than by a call to memchr.
    const bool qualified = std::ranges::find(name, ':') != name.end();
    for (const Attribute& attribute : attributes_)
        if (same_name(qualified ? attribute.name : attribute.local, name)) return attribute.value;
    return std::nullopt;
}

std::string XmlReader::attribute_text(std::string_view name) const {
    std::string room;
    return std::string(attribute_text(name, room));
}

std::string_view XmlReader::attribute_text(std::string_view name, std::string& room) const {
    const auto raw = attribute(name);
    if (!raw) return {};
    if (find_either(*raw, 0, '&', '\r') == raw->size()) return *raw;  // nothing to resolve
    if (!xml_unescape(*raw, room)) {
        room.clear();
        append_literal(*raw, room);
    }
    return room;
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
            // One pass finds the text's end, or first what it has to resolve; most texts have nothing
            // to resolve and are handed on where they stand.
            const std::size_t stop = find_any(doc_, pos_, '<', '&', '\r');
            const bool plain = stop == doc_.size() || doc_[stop] == '<';
            const std::size_t lt = plain ? stop : find_any(doc_, stop, '<');
            const std::string_view raw = doc_.substr(pos_, lt - pos_);
            pos_ = lt;
            if (open_.empty()) {
                for (const char c : raw)
                    if (!is_xml_space(c)) return fail();
                continue;
            }
            if (plain) {
                text_view_ = raw;
            } else {
                if (!xml_unescape(raw, text_)) return fail();
                text_view_ = text_;
            }
            return Token::text;
        }
        // Tags first: everything else that starts with '<' has '?' or '!' next.
        const char second = pos_ + 1 < doc_.size() ? doc_[pos_ + 1] : '\0';
        if (second == '/') return end_tag();
        if (second != '?' && second != '!') return start_tag();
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
            text_view_ = text_;
            pos_ = close + 3;
            return Token::text;
        } else {
            return fail();  // no document types: their entities could expand without end
        }
    }
    if (!open_.empty() || !root_seen_) return fail();
    return Token::done;
}

XmlReader::Token XmlReader::start_tag() {
    if (open_.empty() && root_seen_) return fail();
    if (open_.size() >= max_depth) return fail();
    std::size_t i = pos_ + 1;
    std::string_view local;
    const std::string_view qualified = scan_name(doc_, i, local);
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
        std::string_view attr_local;
        const std::string_view attr_name = scan_name(doc_, i, attr_local);
        while (i < doc_.size() && is_xml_space(doc_[i])) ++i;
        if (attr_name.empty() || i >= doc_.size() || doc_[i] != '=') return fail();
        ++i;
        while (i < doc_.size() && is_xml_space(doc_[i])) ++i;
        if (i >= doc_.size() || (doc_[i] != '"' && doc_[i] != '\'')) return fail();
        const char quote = doc_[i++];
        // One pass to the closing quote, refusing '<' on the way.
        const std::size_t close = find_either(doc_, i, quote, '<');
        if (close == doc_.size() || doc_[close] == '<') return fail();
        const std::string_view value = doc_.substr(i, close - i);
        attributes_.push_back({attr_name, attr_local, value});
        i = close + 1;
    }
    pos_ = i;
    root_seen_ = true;
    open_.push_back({qualified, local});
    name_ = local;
    pending_end_ = self_closing;
    return Token::start;
}

XmlReader::Token XmlReader::end_tag() {
    // Only the open element's name may follow, then white space and '>'.
    if (open_.empty()) return fail();
    const std::string_view qualified = open_.back().name;
    std::size_t i = pos_ + 2;
    if (!same_name(doc_.substr(i, qualified.size()), qualified)) return fail();
    i += qualified.size();
    while (i < doc_.size() && is_xml_space(doc_[i])) ++i;
    if (i >= doc_.size() || doc_[i] != '>') return fail();
    name_ = open_.back().local;
    open_.pop_back();
    pos_ = i + 1;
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
