#include "excel/xlsx_writer.hpp"

#include <libdeflate.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "analysis/first_seen.hpp"
#include "ascii.hpp"
#include "byte_search.hpp"
#include "vcf_core/table.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core::xlsx {

namespace {

// What the spreadsheet format itself allows.
constexpr std::size_t max_cell_chars = 32767;
constexpr std::size_t max_sheet_rows = 1048576;
constexpr std::size_t max_sheet_columns = 16384;
constexpr std::size_t max_sheet_name_chars = 31;

constexpr std::string_view xml_head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                      "\n";
constexpr std::string_view main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

constexpr std::string_view content_types_xml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
    R"(</Types>)";

constexpr std::string_view package_rels_xml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

constexpr std::string_view workbook_rels_xml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(</Relationships>)";

// One font, the two fills every reader expects, one border, one format.
constexpr std::string_view styles_xml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

void append_escape_code(std::string& out, unsigned code) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    const char text[] = {
        '_', 'x', digits[(code >> 12) & 0xF], digits[(code >> 8) & 0xF], digits[(code >> 4) & 0xF], digits[code & 0xF],
        '_'};
    out.append(text, sizeof text);
}

void append_number(std::string& out, std::uint64_t n) {
    char digits[20];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void append_ref(std::string& out, std::size_t row, std::size_t column) {
    out += column_letters(column);
    append_number(out, row + 1);
}

// The cells are written through a pointer into room for the longest form
// of each: ten digits of string index, seven of row number, three letters.
constexpr std::string_view cell_open = R"(<c r=")", cell_middle = R"(" t="s"><v>)", cell_close = "</v></c>";
constexpr std::string_view row_open = R"(<row r=")", row_middle = R"(">)", row_close = "</row>";
constexpr std::size_t most_per_cell = cell_open.size() + 3 + 7 + cell_middle.size() + 10 + cell_close.size();
constexpr std::size_t most_per_row = row_open.size() + 7 + row_middle.size() + row_close.size();

// Room for the worksheet part of `cells` cells in `rows` rows and `columns` columns.
std::size_t worksheet_room(std::size_t rows, std::size_t cells, std::size_t columns) {
    return 1024 + columns * 64 + rows * most_per_row + cells * most_per_cell;
}

// The cells written, those with a text, in reading order: each one's column
// and shared-string index, and for each row where its cells end.
struct CellPlaces {
    std::vector<std::uint16_t> columns;  // a worksheet has no more than 16384
    std::vector<std::uint32_t> ids;
    std::vector<std::size_t> row_ends;  // one past the row's last cell
    std::size_t last_row = 0, last_column = 0;
};

// Written into `out`, whose room is reused.
void worksheet_xml(std::uint32_t frozen_rows, const std::vector<std::size_t>& widths, const CellPlaces& cells,
                   std::string& out) {
    out.assign(xml_head);
    out += R"(<worksheet xmlns=")";
    out += main_ns;
    out += R"(" xmlns:r=")";
    out += rel_ns;
    out += R"(">)";
    // The used range: up to the last row and column that hold a cell.
    const std::size_t last_row = cells.last_row, last_column = cells.last_column;
    out += R"(<dimension ref="A1)";
    if (last_row > 0 || last_column > 0) {
        out += ':';
        append_ref(out, last_row, last_column);
    }
    out += R"("/>)";
    out += R"(<sheetViews><sheetView tabSelected="1" workbookViewId="0")";
    if (frozen_rows > 0) {
        std::string top_left;
        append_ref(top_left, frozen_rows, 0);
        out += R"(><pane ySplit=")";
        append_number(out, frozen_rows);
        out += R"(" topLeftCell=")" + top_left + R"(" activePane="bottomLeft" state="frozen"/>)";
        out += R"(<selection pane="bottomLeft" activeCell=")" + top_left + R"(" sqref=")" + top_left + R"("/>)";
        out += "</sheetView>";
    } else {
        out += "/>";
    }
    out += R"(</sheetViews><sheetFormatPr defaultRowHeight="15"/>)";

    bool any_width = false;
    for (std::size_t j = 0; j < widths.size(); ++j) {
        if (widths[j] == 0) continue;
        if (!any_width) out += "<cols>";
        any_width = true;
        const std::size_t width = std::min(widths[j] + width_margin, max_column_width);
        out += R"(<col min=")";
        append_number(out, j + 1);
        out += R"(" max=")";
        append_number(out, j + 1);
        out += R"(" width=")";
        append_number(out, width);
        out += R"(" customWidth="1"/>)";
    }
    if (any_width) out += "</cols>";

    // What every cell of a column starts with, and what every cell of a row goes on with.
    std::vector<std::string> cell_heads;
    cell_heads.reserve(widths.size());
    for (std::size_t j = 0; j < widths.size(); ++j) cell_heads.push_back(std::string(cell_open) + column_letters(j));
    out += "<sheetData>";
    const std::size_t head = out.size();
    out.resize_and_overwrite(
        head + cells.row_ends.size() * most_per_row + cells.ids.size() * most_per_cell, [&](char* start, std::size_t) {
            char* w = start + head;
            const auto put = [&w](std::string_view text) {
                std::memcpy(w, text.data(), text.size());
                w += text.size();
            };
            std::size_t cell = 0;
            for (std::size_t r = 0; r < cells.row_ends.size(); ++r) {
                if (cells.row_ends[r] == cell) continue;  // no cell has a text
                char row_tail[7 + cell_middle.size()];
                const std::size_t digits = static_cast<std::size_t>(std::to_chars(row_tail, row_tail + 7, r + 1).ptr -
                                                                    row_tail);
                std::memcpy(row_tail + digits, cell_middle.data(), cell_middle.size());
                const std::string_view tail(row_tail, digits + cell_middle.size());
                put(row_open);
                put(tail.substr(0, digits));
                put(row_middle);
                for (; cell < cells.row_ends[r]; ++cell) {
                    put(cell_heads[cells.columns[cell]]);
                    put(tail);
                    w = std::to_chars(w, w + 10, cells.ids[cell]).ptr;
                    put(cell_close);
                }
                put(row_close);
            }
            return static_cast<std::size_t>(w - start);
        });
    out += "</sheetData></worksheet>";
}

std::string workbook_xml(std::string_view sheet_name) {
    std::string out(xml_head);
    out += R"(<workbook xmlns=")";
    out += main_ns;
    out += R"(" xmlns:r=")";
    out += rel_ns;
    out += R"("><bookViews><workbookView/></bookViews><sheets><sheet name=")";
    append_escaped(out, sheet_name);
    out += R"(" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    return out;
}

// Room for the shared-strings part of `strings`.
std::size_t shared_strings_room(const std::vector<std::string_view>& strings) {
    std::size_t bytes = 200;
    for (std::string_view s : strings) bytes += s.size() + 40;
    return bytes;
}

// Written into `out`, whose room is reused.
void shared_strings_xml(const std::vector<std::string_view>& strings, std::size_t references, std::string& out) {
    out.reserve(shared_strings_room(strings));
    out.assign(xml_head);
    out += R"(<sst xmlns=")";
    out += main_ns;
    out += R"(" count=")";
    append_number(out, references);
    out += R"(" uniqueCount=")";
    append_number(out, strings.size());
    out += R"(">)";
    // The texts lie wherever their contacts are: each is asked for a few ahead.
    constexpr std::size_t ahead = 8;
    for (std::size_t k = 0; k < strings.size(); ++k) {
        if (k + ahead < strings.size()) __builtin_prefetch(strings[k + ahead].data());
        out += R"(<si><t xml:space="preserve">)";
        append_escaped(out, strings[k]);
        out += "</t></si>";
    }
    out += "</sst>";
}

// The distinct texts in order of first use. Texts are compared only where
// their hashes agree, and the table grows with the distinct texts, not with
// the cells, so that its slots stay few enough to be found in the cache.
class SharedStrings {
public:
    explicit SharedStrings(std::size_t most) : seen_(first_room) { strings_.reserve(most); }

    // `hash` is text_hash(text).
    std::uint32_t index_of(std::string_view text, std::uint64_t hash) {
        const auto next = static_cast<std::uint32_t>(strings_.size());
        const std::uint32_t index = seen_.find_or_add(hash, next,
                                                      [&](std::uint32_t earlier) { return strings_[earlier] == text; });
        if (index == next) strings_.push_back(text);
        return index;
    }
    const std::vector<std::string_view>& strings() const { return strings_; }
    void prefetch(std::uint64_t hash) const { seen_.prefetch(FirstSeen::short_hash(hash)); }

private:
    static constexpr std::size_t first_room = 768;  // 1024 slots
    FirstSeen seen_;
    std::vector<std::string_view> strings_;
};

// The widest line of a text.
std::size_t text_width(std::string_view text) {
    std::size_t widest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, display_width(text.substr(start, end - start)));
        start = end + 1;
    }
    return widest;
}

std::string sheet_name_problem(std::string_view name) {
    if (name.empty()) return "the sheet name is empty";
    if (!utf8::is_valid(name) || utf8::length(name) > max_sheet_name_chars)
        return "the sheet name is longer than 31 characters";
    if (name.find_first_of("[]:*?/\\") != std::string_view::npos || name.front() == '\'' || name.back() == '\'')
        return "the sheet name holds a character a sheet name cannot hold";
    return {};
}

// The zip package, written here: parts deflated by libdeflate straight into
// their place behind their local headers, then the central directory. Every
// part is stored as deflated data with one fixed date, 2000-01-01 12:00, so
// the same sheet gives the same bytes in any time zone.
class Package {
public:
    // Room for `parts` bytes of parts, so the package is not moved while it grows.
    explicit Package(std::size_t parts) : compressor_(libdeflate_alloc_compressor(1)) {
        if (compressor_ != nullptr) bytes_.reserve(libdeflate_deflate_compress_bound(compressor_, parts) + 4096);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;
    ~Package() { libdeflate_free_compressor(compressor_); }

    void add(std::string_view name, std::string_view data) {
        if (compressor_ == nullptr) return;
        const Entry entry{name, libdeflate_crc32(0, data.data(), data.size()), data.size(), bytes_.size()};
        const std::size_t head = local_header_size + name.size();
        bytes_.resize_and_overwrite(entry.offset + head + libdeflate_deflate_compress_bound(compressor_, data.size()),
                                    [&](char* out, std::size_t room) {
                                        // Within the bound the compressor never runs out of room.
                                        const std::size_t packed = libdeflate_deflate_compress(
                                            compressor_, data.data(), data.size(), out + entry.offset + head,
                                            room - entry.offset - head);
                                        std::string header;
                                        append_header(header, local_header_signature, entry, packed);
                                        std::memcpy(out + entry.offset, header.data(), header.size());
                                        return entry.offset + head + packed;
                                    });
        entries_.push_back({entry, bytes_.size() - entry.offset - head});
    }

    std::expected<std::string, std::string> finish() && {
        if (compressor_ == nullptr) return std::unexpected(std::string("no memory for the compressor"));
        const std::size_t directory = bytes_.size();
        for (const auto& [entry, packed] : entries_) append_header(bytes_, central_header_signature, entry, packed);
        const std::size_t directory_size = bytes_.size() - directory;
        // Beyond 4 GiB a package needs the zip64 forms, which no workbook of ours comes near.
        constexpr std::size_t most = 0xFFFFFFFF;
        if (bytes_.size() > most || std::ranges::any_of(entries_, [](const auto& e) { return e.first.size > most; }))
            return std::unexpected(std::string("the workbook is too large to pack"));
        append_le(bytes_, 0x06054B50, 4);  // end of the central directory
        append_le(bytes_, 0, 4);           // this disk, the directory's disk
        append_le(bytes_, entries_.size(), 2);
        append_le(bytes_, entries_.size(), 2);
        append_le(bytes_, directory_size, 4);
        append_le(bytes_, directory, 4);
        append_le(bytes_, 0, 2);  // no comment
        return std::move(bytes_);
    }

private:
    struct Entry {
        std::string_view name;
        std::uint32_t crc;
        std::size_t size;
        std::size_t offset;  // of the local header
    };

    static constexpr std::uint32_t local_header_signature = 0x04034B50;
    static constexpr std::uint32_t central_header_signature = 0x02014B50;
    static constexpr std::size_t local_header_size = 30;

    static void append_le(std::string& out, std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    // A local header, or with the central signature a directory entry.
    static void append_header(std::string& out, std::uint32_t signature, const Entry& entry, std::size_t packed) {
        const bool central = signature == central_header_signature;
        append_le(out, signature, 4);
        if (central) append_le(out, 0x033F, 2);  // made by: Unix, zip 6.3
        append_le(out, 20, 2);                   // needed: zip 2.0, for deflate
        append_le(out, 0x0004, 2);               // deflated at a fast level; the names are ASCII
        append_le(out, 8, 2);                    // deflated
        append_le(out, 0x6000, 2);               // 12:00:00
        append_le(out, 0x2821, 2);               // 2000-01-01
        append_le(out, entry.crc, 4);
        append_le(out, packed, 4);
        append_le(out, entry.size, 4);
        append_le(out, entry.name.size(), 2);
        append_le(out, 0, 2);  // no extra field
        if (central) {
            append_le(out, 0, 2);           // no comment
            append_le(out, 0, 2);           // disk 0
            append_le(out, 0, 2);           // no internal attributes
            append_le(out, 0x81B60000, 4);  // a regular file, rw-rw-rw-
            append_le(out, entry.offset, 4);
        }
        out += entry.name;
    }

    libdeflate_compressor* compressor_;
    std::string bytes_;
    std::vector<std::pair<Entry, std::size_t>> entries_;  // with the deflated size
};

}  // namespace

std::size_t display_width(std::string_view line) {
    std::size_t width = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        if (static_cast<unsigned char>(line[i]) < 0x80) {
            ++width;
            ++i;
            continue;
        }
        const char32_t cp = utf8::next(line, i);
        // Nothing before the Hangul Jamo at U+1100 is wide: the property look-up only from there on.
        if (cp < 0x1100) {
            ++width;
            continue;
        }
        const auto east_asian = u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_EAST_ASIAN_WIDTH);
        width += (east_asian == U_EA_WIDE || east_asian == U_EA_FULLWIDTH) ? 2 : 1;
    }
    return width;
}

void append_escaped(std::string& out, std::string_view text) {
    // The bytes that may stand for more than themselves, found sixteen at a
    // time: the controls (tab and line feed among them, which stay), the
    // markup's own, '_' and the lead byte of U+FFFE and U+FFFF. The runs
    // between them are copied whole.
    const auto next = [&](std::size_t from) {
        return find_below_or_any<0x20>(text, from, '&', '<', '>', '"', '_', '\xEF');
    };
    const auto byte_at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t copied = 0;
    for (std::size_t i = next(0); i < text.size(); i = next(i + 1)) {
        const unsigned char byte = byte_at(i);
        if (byte == '\t' || byte == '\n') continue;
        // A literal "_xHHHH_" keeps its underscore as _x005F_; any other '_' is itself.
        if (byte == '_' &&
            !(i + 6 < text.size() && text[i + 1] == 'x' && hex_value(text[i + 2]) >= 0 && hex_value(text[i + 3]) >= 0 &&
              hex_value(text[i + 4]) >= 0 && hex_value(text[i + 5]) >= 0 && text[i + 6] == '_'))
            continue;
        // U+FFFE and U+FFFF are no XML characters either; every other character from EF on is.
        if (byte == 0xEF && !(i + 2 < text.size() && byte_at(i + 1) == 0xBF && (byte_at(i + 2) & 0xFE) == 0xBE))
            continue;
        out.append(text.data() + copied, i - copied);
        switch (byte) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': out += "&#13;"; break;  // a literal CR would be read back as LF
        case '_': append_escape_code(out, '_'); break;
        case 0xEF:
            append_escape_code(out, 0xFFFE | (byte_at(i + 2) & 1));
            i += 2;
            break;
        default: append_escape_code(out, byte); break;  // the other controls
        }
        copied = i + 1;
    }
    out.append(text.data() + copied, text.size() - copied);
}

std::expected<std::string, std::string> write_workbook(const Sheet& sheet) {
    std::size_t columns = 0;
    std::size_t cells = 0;
    for (const Cells& row : sheet.rows) {
        columns = std::max(columns, row.size());
        cells += row.size() - static_cast<std::size_t>(std::ranges::count_if(row, &std::string_view::empty));
    }
    return write_workbook(MadeSheet{sheet.name, sheet.rows.size(), columns, cells, sheet.frozen_rows,
                                    [&sheet](std::size_t r) -> const Cells& { return sheet.rows[r]; }});
}

std::expected<std::string, std::string> write_workbook(const MadeSheet& sheet) {
    if (std::string problem = sheet_name_problem(sheet.name); !problem.empty()) return std::unexpected(problem);
    if (sheet.rows > max_sheet_rows) return std::unexpected(std::string("more rows than a worksheet holds"));
    if (sheet.columns > max_sheet_columns) return std::unexpected(std::string("more columns than a worksheet holds"));

    // One pass over the rows: file the strings, check each text the first
    // time it is seen (the first bad cell is always such a one), fit the
    // widths, and note where each cell goes.
    std::vector<std::size_t> widths(sheet.columns, 0);
    SharedStrings strings(sheet.most_cells);
    std::vector<std::uint64_t> hashes;
    CellPlaces cells;
    cells.columns.reserve(sheet.most_cells);
    cells.ids.reserve(sheet.most_cells);
    cells.row_ends.reserve(sheet.rows);
    for (std::size_t r = 0; r < sheet.rows; ++r) {
        const Cells& row = sheet.row(r);
        if (row.size() > sheet.columns) return std::unexpected(std::string("a row is longer than the sheet is wide"));
        // The row's table slots are asked for before the first is looked at.
        hashes.resize(row.size());
        for (std::size_t j = 0; j < row.size(); ++j) {
            hashes[j] = text_hash(row[j]);
            strings.prefetch(hashes[j]);
        }
        for (std::size_t j = 0; j < row.size(); ++j) {
            const std::string_view text = row[j];
            if (text.empty()) continue;
            const std::size_t known = strings.strings().size();
            cells.ids.push_back(strings.index_of(text, hashes[j]));
            cells.columns.push_back(static_cast<std::uint16_t>(j));
            cells.last_row = r;
            cells.last_column = std::max(cells.last_column, j);
            if (strings.strings().size() > known) {
                if (!utf8::is_valid(text)) return std::unexpected(std::string("a cell text is not valid UTF-8"));
                if (text.size() > max_cell_chars && utf8::length(text) > max_cell_chars)
                    return std::unexpected(std::string("a cell text is longer than 32767 characters"));
            }
            // No character is wider than it has bytes: a text no longer than
            // the column's width so far cannot widen it.
            if (text.size() > widths[j]) widths[j] = std::max(widths[j], text_width(text));
        }
        cells.row_ends.push_back(cells.ids.size());
    }

    // Each part is deflated as soon as it is made.
    const std::size_t part_room = std::max(shared_strings_room(strings.strings()),
                                           worksheet_room(sheet.rows, cells.ids.size(), sheet.columns));
    Package package(2 * part_room);
    package.add("[Content_Types].xml", content_types_xml);
    package.add("_rels/.rels", package_rels_xml);
    package.add("xl/workbook.xml", workbook_xml(sheet.name));
    package.add("xl/_rels/workbook.xml.rels", workbook_rels_xml);
    package.add("xl/styles.xml", styles_xml);
    // The two large parts are made one after the other in one text, with
    // room for either: its memory is fetched and touched once, not twice.
    std::string part;
    part.reserve(part_room);
    shared_strings_xml(strings.strings(), cells.ids.size(), part);
    package.add("xl/sharedStrings.xml", part);
    worksheet_xml(sheet.frozen_rows, widths, cells, part);
    package.add("xl/worksheets/sheet1.xml", part);
    return std::move(package).finish();
}

}  // namespace vcf_core::xlsx
