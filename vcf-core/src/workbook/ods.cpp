// ODS: the OpenDocument spreadsheet's content.xml in a zip package.
#include <charconv>

#include "workbook/formats.hpp"
#include "workbook/xml_reader.hpp"

namespace vcf_core {

namespace {

using Token = XmlReader::Token;

std::uint64_t repeat_count(const XmlReader& xml, std::string_view name, std::uint64_t most) {
    const auto raw = xml.attribute(name);
    if (!raw) return 1;
    std::uint64_t count = 0;
    const auto [end, ec] = std::from_chars(raw->data(), raw->data() + raw->size(), count);
    if (ec == std::errc::result_out_of_range) return most;
    if (ec != std::errc{} || count == 0) return 1;
    return std::min(count, most);
}

// A cell's paragraphs as one text. Spaces written as counts (text:s) are what could make a
// small file ask for a huge text, so they are bounded where the bound changes nothing: leading
// white space is trimmed anyway, and past the cell limit nothing more is kept.
class CellText {
public:
    // Character data: as in every ODF paragraph, a run of XML white space is one space, and
    // none at the start of a paragraph; the writers spell out further spaces with text:s.
    void add_data(std::string_view text) {
        for (const char c : text) {
            if (is_xml_space(c)) {
                if (!collapsing_) text_.push_back(' ');
                collapsing_ = true;
            } else {
                text_.push_back(c);
                collapsing_ = false;
            }
        }
        content_ = content_ || holds_text(text);
    }
    // Text taken as it is: tabs, line breaks and the breaks between paragraphs.
    void add(std::string_view text) {
        text_ += text;
        collapsing_ = false;
    }
    void spaces(std::uint64_t count) {
        collapsing_ = false;
        if (!content_) return;
        count = std::min(count, spaces_left_);
        spaces_left_ -= count;
        text_.append(count, ' ');
    }
    void start_paragraph() { collapsing_ = true; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
    bool content_ = false;
    bool collapsing_ = true;
    std::uint64_t spaces_left_ = limits::max_cell_chars + 1;
};

// After a text:p or text:h start tag.
void read_paragraph(XmlReader& xml, CellText& out) {
    for (std::size_t depth = 1; depth > 0;) {
        switch (xml.next()) {
        case Token::done: return;
        case Token::text: out.add_data(xml.text()); break;
        case Token::end: --depth; break;
        case Token::start: {
            const std::string_view name = xml.name();
            if (name == "s") {
                out.spaces(repeat_count(xml, "c", limits::max_cell_chars + 1));
                xml.skip();
            } else if (name == "tab") {
                out.add("\t");
                xml.skip();
            } else if (name == "line-break") {
                out.add("\n");
                xml.skip();
            } else if (name == "annotation" || name == "note") {
                xml.skip();  // comments and notes are not the cell's text
            } else {
                ++depth;  // spans, links and the like carry text
            }
            break;
        }
        }
    }
}

bool parse_double(std::string_view text, double& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// After a table:table-cell or table:covered-table-cell start tag: its value, consuming the cell.
Cell read_cell(XmlReader& xml) {
    std::string type = xml.attribute_text("office:value-type");
    if (type.empty()) type = xml.attribute_text("value-type");
    // Error results: LibreOffice marks them in its own namespace, gnumeric with its error value.
    const bool error = xml.attribute_text("calcext:value-type") == "error" || xml.attribute("error-value");
    const std::string value = xml.attribute_text("value");
    const std::string date = xml.attribute_text("date-value");
    const std::string time = xml.attribute_text("time-value");
    const std::string boolean = xml.attribute_text("boolean-value");
    const auto string_value = xml.attribute("string-value");
    const std::string string_text = string_value ? xml.attribute_text("string-value") : std::string();

    CellText text;
    bool paragraphs = false;
    for (std::size_t depth = 1; depth > 0;) {
        const Token token = xml.next();
        if (token == Token::done) break;
        if (token == Token::end) --depth;
        if (token != Token::start) continue;
        if (xml.name() == "p" || xml.name() == "h") {
            if (paragraphs) text.add("\n");
            paragraphs = true;
            text.start_paragraph();
            read_paragraph(xml, text);
        } else {
            xml.skip();
        }
    }

    if (error) return CellError{};
    if (type == "float" || type == "percentage" || type == "currency") {
        double number = 0;
        if (parse_double(value, number)) return number;
        return text.take();
    }
    if (type == "date") return IsoText{date};
    if (type == "time") return IsoText{time};
    if (type == "boolean") {
        if (boolean == "true" || boolean == "1") return true;
        if (boolean == "false" || boolean == "0") return false;
        return text.take();
    }
    // A string cell's stored value holds over what its paragraphs show (a formula's result
    // keeps its line ends there).
    if (type == "string" && string_value) return string_text;
    return text.take();  // strings, and text in a cell without a value type
}

// After a table:table-row start tag; `row` moves past the row's repeats.
void read_row(XmlReader& xml, std::uint64_t& row, SheetGrid& grid) {
    const std::uint64_t rows = repeat_count(xml, "number-rows-repeated", max_sheet_row);
    std::uint64_t col = 0;
    for (std::size_t depth = 1; depth > 0;) {
        const Token token = xml.next();
        if (token == Token::done) break;
        if (token == Token::end) --depth;
        if (token != Token::start) continue;
        const std::string_view name = xml.name();
        if (name != "table-cell" && name != "covered-table-cell") {
            xml.skip();
            continue;
        }
        const std::uint64_t cols = repeat_count(xml, "number-columns-repeated", max_sheet_col);
        // A cell covered by a merge keeps what it holds, as the spreadsheet programs read it.
        // Empty cells, above all the trailing repeats every file ends its rows with, cost nothing.
        grid.put_block(row, rows, col, cols, read_cell(xml));
        col = std::min(col + cols, max_sheet_col);
    }
    row = std::min(row + rows, max_sheet_row);
}

// After a table:table start tag: its rows, consuming the table.
void read_table(XmlReader& xml, SheetGrid& grid) {
    std::uint64_t row = 0;
    for (std::size_t depth = 1; depth > 0;) {
        const Token token = xml.next();
        if (token == Token::done) break;
        if (token == Token::end) --depth;
        if (token != Token::start) continue;
        const std::string_view name = xml.name();
        if (name == "table-row") read_row(xml, row, grid);
        else if (name == "table-row-group" || name == "table-header-rows" || name == "table-rows") ++depth;
        else xml.skip();
    }
}

// Moves `xml` to just after the start tag of office:spreadsheet; false when there is none.
bool find_spreadsheet(XmlReader& xml) {
    bool first = true;
    for (Token token; (token = xml.next()) != Token::done;) {
        if (token != Token::start) continue;
        if (first) {
            if (xml.name() != "document-content") return false;
            first = false;
            continue;
        }
        if (xml.name() == "spreadsheet") return true;
        if (xml.name() != "body") xml.skip();
    }
    return false;
}

}  // namespace

std::optional<OdsBook> open_ods(ZipArchive& zip, std::size_t wanted) {
    if (!zip.contains("content.xml")) return std::nullopt;
    if (zip.contains("mimetype")) {
        auto type = zip.read("mimetype");
        if (!type || !type->starts_with("application/vnd.oasis.opendocument.spreadsheet")) return std::nullopt;
    }
    const auto content = zip.read("content.xml");
    if (!content) return std::nullopt;
    OdsBook book;
    XmlReader xml(*content);
    if (!find_spreadsheet(xml)) return std::nullopt;
    // One walk: the sheets are listed, and the wanted one is read on the way instead of skipped.
    for (std::size_t depth = 1; depth > 0;) {
        const Token token = xml.next();
        if (token == Token::done) break;
        if (token == Token::end) --depth;
        if (token != Token::start) continue;
        if (xml.name() != "table") {
            xml.skip();
            continue;
        }
        book.sheets.push_back(xml.attribute_text("name"));
        if (book.sheets.size() - 1 == wanted) read_table(xml, book.wanted);
        else xml.skip();
    }
    if (xml.failed()) return std::nullopt;
    return book;
}

Result<void> read_ods_sheet(OdsBook& book, SheetGrid& grid) {
    grid = std::move(book.wanted);
    return {};
}

}  // namespace vcf_core
