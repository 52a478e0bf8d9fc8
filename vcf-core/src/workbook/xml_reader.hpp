// A small pull reader for the XML parts of workbooks. A tree of a large sheet would cost
// several times the part's size; this reads it in one pass over the text instead.
// Names are matched by their local part: the formats' prefixes vary between writers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vcf_core {

// XML's own white space: space, tab, line feed, carriage return.
inline bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class XmlReader {
public:
    enum class Token { start, end, text, done };

    explicit XmlReader(std::string_view document);

    // The next token; `done` at the end of the document and after any error.
    Token next();
    // Local name of the current start or end tag.
    std::string_view name() const { return name_; }
    // Raw value of an attribute of the current start tag, by local name, or by qualified
    // name when `name` has a prefix (where two namespaces share a local name).
    std::optional<std::string_view> attribute(std::string_view name) const;
    // The same, with references resolved and line ends as LF; empty when absent.
    std::string attribute_text(std::string_view name) const;
    // The same as a view: of the document when there is nothing to resolve, else of `room`.
    std::string_view attribute_text(std::string_view name, std::string& room) const;
    // Text of the current text token (character data or CDATA), references resolved and
    // line ends as LF; valid until the next token.
    std::string_view text() const { return text_view_; }
    // After a start token: moves past the matching end tag.
    void skip();
    bool failed() const { return failed_; }

private:
    Token fail();
    Token start_tag();
    Token end_tag();

    std::string_view doc_;
    std::size_t pos_ = 0;
    std::string_view name_;
    struct Attribute {
        std::string_view name, local, value;
    };
    std::vector<Attribute> attributes_;
    struct Open {
        std::string_view name, local;
    };
    std::vector<Open> open_;
    std::string text_;  // a text that had references or line ends to resolve
    std::string_view text_view_;
    bool pending_end_ = false;
    bool root_seen_ = false;
    bool failed_ = false;
};

// Resolves the five entities and character references, with CR LF and a lone CR written
// as such read as LF; false when a reference is malformed.
bool xml_unescape(std::string_view raw, std::string& out);

}  // namespace vcf_core
