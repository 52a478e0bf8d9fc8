// XLSX: SpreadsheetML parts in a zip package.
#include <charconv>

#include "ascii.hpp"
#include "vcf_core/utf8.hpp"
#include "workbook/formats.hpp"
#include "workbook/package.hpp"
#include "workbook/xml_reader.hpp"

namespace vcf_core {

namespace {

using Token = XmlReader::Token;

CoreError damaged(std::string what) { return CoreError::excel_read(std::move(what)); }

// The code unit of an "_xHHHH_" escape at `at`, or -1.
int escaped_unit(std::string_view text, std::size_t at) {
    // The length test comes first because callers pass an `at` at or near the end of the text; the
    // seven bytes read after it are then in range. "_x000D_" gives 13.
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return -1;
    int unit = 0;
    for (std::size_t k = 2; k < 6; ++k) {
        const int digit = hex_value(text[at + k]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// Characters XML cannot carry are written as "_xHHHH_" (UTF-16 units); "_x005F_" escapes "_".
void unescape_units(std::string& text) {
    if (text.find("_x") == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const int unit = escaped_unit(text, i);
        if (unit < 0) {
            // A byte that starts no escape is copied alone and the scan moves on by one, so in
            // "__x0041_" the second underscore still opens an escape and the result is "_A".
            out.push_back(text[i++]);
            continue;
        }
        // Steps past the escape in the input, and what it produced is not scanned again:
        // "_x005F_x0041_" becomes the literal text "_x0041_", not "_A".
        i += 7;
        char32_t cp = static_cast<char32_t>(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int low = escaped_unit(text, i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Two escapes make one character beyond the 16-bit range: "_xD83D__xDE00_" gives
                // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
                i += 7;
            } else {
                // A high half without its low half becomes the replacement character, since a lone
                // surrogate has no valid UTF-8 form. Whatever follows is not consumed and is read
                // on its own in the next round.
                cp = 0xFFFD;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            cp = 0xFFFD;
        }
        utf8::append(out, cp);
    }
    text = std::move(out);
}

// After a start tag: all text up to its end tag.
void collect_text(XmlReader& xml, std::string& out) {
    // Depth starts at 1 for the tag the caller has already read. On `done` the text may be cut
    // short; callers learn of it from `failed()` after their own loops.
    for (std::size_t depth = 1; depth > 0;) {
        switch (xml.next()) {
        case Token::start: ++depth; break;
        case Token::end: --depth; break;
        case Token::text: out += xml.text(); break;
        case Token::done: return;
        }
    }
}

// After <si> or <is>: the plain text and the rich-text runs joined onto `out`; phonetic runs left out.
void string_item(XmlReader& xml, std::string& out) {
    for (std::size_t depth = 1; depth > 0;) {
        const Token token = xml.next();
        if (token == Token::done) break;
        if (token == Token::end) --depth;
        if (token != Token::start) continue;
        // `collect_text` and `skip` consume the end tag of their element, so depth stays as it is;
        // an "r" is entered instead, and its end tag is counted in this loop. Skipping the rest
        // also keeps out a "t" nested in a phonetic run.
        if (xml.name() == "t") collect_text(xml, out);
        else if (xml.name() == "r") ++depth;
        else xml.skip();
    }
}

Result<void> load_shared_strings(PackageBook& book) {
    StringTable& out = book.strings;
    // Strings already in the table mean an earlier sheet loaded them; reading again would append
    // them a second time. A workbook without the part is no error here.
    if (book.shared_strings.empty() || out.size() > 0) return {};
    auto text = book.zip.read(book.shared_strings);
    if (!text) return std::unexpected(text.error());
    XmlReader xml(*text);
    std::string item;
    for (Token token; (token = xml.next()) != Token::done;)
        if (token == Token::start && xml.name() == "si") {
            item.clear();
            string_item(xml, item);
            unescape_units(item);
            // Every item is pushed, an empty one too, because cells refer to strings by their
            // position in this list.
            if (!out.push(item)) return std::unexpected(damaged("shared strings too large"));
        }
    // `next()` reports an error as `done` as well, so the end of the loop alone does not show that
    // the part was read whole.
    if (xml.failed()) return std::unexpected(damaged("malformed shared strings"));
    return {};
}

template <class T>
bool parse_number(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must fill the whole text: "12 " and "12a" are refused, and so is an empty text.
    return ec == std::errc{} && end == text.data() + text.size();
}

// "B3" to zero-based row and column.
bool parse_reference(std::string_view ref, std::uint64_t& row, std::uint64_t& col) {
    std::size_t i = 0;
    std::uint64_t letters = 0;
    // Letters count in base 26 without a zero: "AB12" gives 1 * 26 + 2 = 28, so column 27 and row
    // 11 from zero. Stopping after four keeps the sum small; a fifth letter is left to the number
    // parser, which refuses it.
    for (; i < ref.size() && i < 4; ++i) {
        const char c = ref[i];
        if (c >= 'A' && c <= 'Z') letters = letters * 26 + static_cast<std::uint64_t>(c - 'A' + 1);
        else if (c >= 'a' && c <= 'z') letters = letters * 26 + static_cast<std::uint64_t>(c - 'a' + 1);
        else break;
    }
    std::uint64_t number = 0;
    if (letters == 0 || letters > max_sheet_col || !parse_number(ref.substr(i), number) || number == 0 ||
        number > max_sheet_row)
        return false;
    row = number - 1;
    col = letters - 1;
    return true;
}

// A cell's value by its type, put into the grid; shared strings are looked up by the caller.
void put_typed(SheetGrid& grid, std::uint64_t row, std::uint64_t col, std::string_view type, std::string& value,
               bool has_value) {
    // A cell without a value, such as one that carries just a style, leaves the grid untouched.
    if (!has_value) return;
    if (type == "str" || type == "inlineStr") {
        unescape_units(value);
        return grid.put_text(row, col, value);
    }
    if (type == "e") return grid.put(row, col, CellError{});
    if (type == "d") return grid.put_text(row, col, value);  // ISO 8601 text
    if (type == "b") {
        if (value == "1" || value == "true") return grid.put(row, col, true);
        if (value == "0" || value == "false") return grid.put(row, col, false);
        return grid.put_text(row, col, value);
    }
    // Reached by cells with no type, with "n" and with any type not handled above.
    double number = 0;
    if (parse_number(std::string_view(value), number)) return grid.put(row, col, number);
    grid.put_text(row, col, value);  // a number the writer spelt oddly stays readable as text
}

}  // namespace

std::optional<XlsxBook> open_xlsx(ZipArchive& zip) {
    const auto workbook = read_workbook_part(zip, "xl/workbook.xml");
    if (!workbook) return std::nullopt;
    std::vector<std::string> sheets, parts;
    XmlReader xml(workbook->content);
    bool first = true, in_sheets = false;
    for (Token token; (token = xml.next()) != Token::done;) {
        // End tags are looked at before the filter below drops them; "sheet" elements outside the
        // list are thereby ignored.
        if (token == Token::end && xml.name() == "sheets") in_sheets = false;
        if (token != Token::start) continue;
        if (first && xml.name() != "workbook") return std::nullopt;
        first = false;
        if (xml.name() == "sheets") in_sheets = true;
        if (!in_sheets || xml.name() != "sheet") continue;
        sheets.push_back(xml.attribute_text("name"));
        // Asked for by local name, which finds "r:id" whatever prefix the writer chose. Names and
        // parts are pushed in pairs, so one index serves both lists.
        parts.push_back(sheet_part(workbook->relationships, xml.attribute_text("id")));
    }
    if (xml.failed() || first) return std::nullopt;
    return XlsxBook{package_book(zip, *workbook, std::move(sheets), std::move(parts))};
}

Result<void> read_xlsx_sheet(XlsxBook& book, std::size_t index, SheetGrid& grid) {
    auto text = read_sheet_part(book, index, load_shared_strings);
    if (!text) return std::unexpected(text.error());
    if (!*text) return {};  // a chart sheet
    const std::string& part = book.parts[index];
    const StringTable& strings = book.strings;
    // The reader hands out views into this text, so `text` has to outlive it.
    XmlReader xml(**text);
    bool in_data = false;
    std::uint64_t row = 0, next_row = 0, next_col = 0;
    std::string type_room, value;  // of the cell at hand, their room kept from cell to cell
    for (Token token; (token = xml.next()) != Token::done;) {
        if (token == Token::end && xml.name() == "sheetData") in_data = false;
        if (token != Token::start) continue;
        const std::string_view name = xml.name();
        if (name == "sheetData") {
            in_data = true;
            continue;
        }
        if (!in_data) continue;
        if (name == "row") {
            // A row without a number follows the one before: after r="5" the next is index 5, the
            // sixth row. The row's cells are not skipped but come up in this same loop.
            row = next_row;
            if (const auto r = xml.attribute("r")) {
                std::uint64_t number = 0;
                if (!parse_number(*r, number) || number == 0 || number > max_sheet_row)
                    return std::unexpected(damaged("invalid row number in " + part));
                row = number - 1;
            }
            next_row = row + 1;
            next_col = 0;
            continue;
        }
        if (name != "c") {
            xml.skip();
            continue;
        }
        std::uint64_t cell_row = row, col = next_col;
        // A cell's own reference overrides both the running column and the row of the enclosing
        // element.
        if (const auto ref = xml.attribute("r"); ref && !parse_reference(*ref, cell_row, col))
            return std::unexpected(damaged("invalid cell reference in " + part));
        // Still needed after the parse: a cell without a reference takes the running column, which
        // can have reached the limit.
        if (col >= max_sheet_col) return std::unexpected(damaged("invalid cell reference in " + part));
        next_col = col + 1;
        // Read before the loop below, as the next start tag replaces the attributes. The view
        // stays good meanwhile, since neither the document nor `type_room` changes.
        const std::string_view type = xml.attribute_text("t", type_room);
        value.clear();
        bool has_value = false;
        for (std::size_t depth = 1; depth > 0;) {
            const Token inner = xml.next();
            if (inner == Token::done) break;
            if (inner == Token::end) --depth;
            if (inner != Token::start) continue;
            if (xml.name() == "v") {
                collect_text(xml, value);
                // Set even for an empty element, so a "str" cell with an empty value is put as
                // empty text rather than left out.
                has_value = true;
            } else if (xml.name() == "is") {
                value.clear();
                string_item(xml, value);
                has_value = true;
            } else {
                // Other children, formulas among them, are passed over; the stored result in "v"
                // is what counts.
                xml.skip();
            }
        }
        if (type == "s" && has_value) {
            std::size_t index = 0;
            // Parsed as unsigned, so "-1" fails here too; with 3 strings, "2" is the last index
            // accepted.
            if (!parse_number(std::string_view(value), index) || index >= strings.size())
                return std::unexpected(damaged("shared string index out of range in " + part));
            grid.put_shared(cell_row, col, strings[index]);
        } else {
            put_typed(grid, cell_row, col, type, value, has_value);
        }
    }
    // Cells put before the error stay in the grid, so on failure its content is partial.
    if (xml.failed()) return std::unexpected(damaged("malformed sheet " + part));
    return {};
}

}  // namespace vcf_core
