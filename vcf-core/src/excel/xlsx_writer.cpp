#include "excel/xlsx_writer.hpp"

#include <unicode/uchar.h>
#include <zip.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "ascii.hpp"
#include "vcf_core/table.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core::xlsx {

namespace {


// What the spreadsheet format itself allows.
constexpr std::size_t max_cell_chars = 32767;
constexpr std::size_t max_sheet_rows = 1048576;
constexpr std::size_t max_sheet_columns = 16384;
constexpr std::size_t max_sheet_name_chars = 31;

constexpr std::string_view xml_head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n";
constexpr std::string_view main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

constexpr std::string_view content_types_xml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
    R"(</Types>)";

constexpr std::string_view package_rels_xml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

constexpr std::string_view workbook_rels_xml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(</Relationships>)";

// One font, the two fills every reader expects, one border, one format.
constexpr std::string_view styles_xml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n"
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
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(code >> shift) & 0xF];
    out += '_';
}

void append_number(std::string& out, std::uint64_t n) { out += std::to_string(n); }

void append_ref(std::string& out, std::size_t row, std::size_t column) {
    out += column_letters(column);
    append_number(out, row + 1);
}

std::string worksheet_xml(const Sheet& sheet, const std::vector<std::size_t>& widths,
                          const std::vector<std::vector<std::uint32_t>>& string_ids) {
    std::string out;
    out.reserve(256 + sheet.rows.size() * widths.size() * 24);
    out += xml_head;
    out += R"(<worksheet xmlns=")";
    out += main_ns;
    out += R"(" xmlns:r=")";
    out += rel_ns;
    out += R"(">)";
    // The used range: up to the last row and column that hold a cell.
    std::size_t last_row = 0, last_column = 0;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r)
        for (std::size_t j = 0; j < sheet.rows[r].size(); ++j)
            if (!sheet.rows[r][j].empty()) {
                last_row = r;
                last_column = std::max(last_column, j);
            }
    out += R"(<dimension ref="A1)";
    if (last_row > 0 || last_column > 0) {
        out += ':';
        append_ref(out, last_row, last_column);
    }
    out += R"("/>)";
    out += R"(<sheetViews><sheetView tabSelected="1" workbookViewId="0")";
    if (sheet.frozen_rows > 0) {
        std::string top_left;
        append_ref(top_left, sheet.frozen_rows, 0);
        out += R"(><pane ySplit=")";
        append_number(out, sheet.frozen_rows);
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

    out += "<sheetData>";
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const Row& row = sheet.rows[r];
        const bool empty = std::all_of(row.begin(), row.end(), [](std::string_view t) { return t.empty(); });
        if (empty) continue;
        out += R"(<row r=")";
        append_number(out, r + 1);
        out += R"(">)";
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (row[j].empty()) continue;
            out += R"(<c r=")";
            append_ref(out, r, j);
            out += R"(" t="s"><v>)";
            append_number(out, string_ids[r][j]);
            out += "</v></c>";
        }
        out += "</row>";
    }
    out += "</sheetData></worksheet>";
    return out;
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

std::string shared_strings_xml(const std::vector<std::string_view>& strings, std::size_t references) {
    std::size_t bytes = 0;
    for (std::string_view s : strings) bytes += s.size() + 40;
    std::string out(xml_head);
    out.reserve(bytes + 200);
    out += R"(<sst xmlns=")";
    out += main_ns;
    out += R"(" count=")";
    append_number(out, references);
    out += R"(" uniqueCount=")";
    append_number(out, strings.size());
    out += R"(">)";
    for (std::string_view s : strings) {
        out += R"(<si><t xml:space="preserve">)";
        append_escaped(out, s);
        out += "</t></si>";
    }
    out += "</sst>";
    return out;
}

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

struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, ZipSourceFree>;

std::string zip_error_text(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// A fixed local date, so the stored DOS time is the same in every time zone.
std::time_t fixed_timestamp() {
    std::tm date{};
    date.tm_year = 2000 - 1900;
    date.tm_mon = 0;
    date.tm_mday = 1;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    return std::mktime(&date);
}

struct Part {
    std::string_view name;
    std::string_view data;
};

std::expected<std::string, std::string> zip_in_memory(const std::vector<Part>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) return std::unexpected(zip_error_text(&error));
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (archive == nullptr) return std::unexpected(zip_error_text(&error));
    zip_error_fini(&error);
    // The archive now owns one reference; ours keeps the bytes alive after zip_close.
    zip_source_keep(buffer.get());

    auto fail = [&](std::string text) -> std::unexpected<std::string> {
        zip_discard(archive);
        return std::unexpected(std::move(text));
    };
    const std::time_t stamp = fixed_timestamp();
    for (const Part& part : parts) {
        zip_source_t* data = zip_source_buffer(archive, part.data.data(), part.data.size(), 0);
        if (data == nullptr) return fail(zip_strerror(archive));
        const std::string name(part.name);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            return fail(zip_strerror(archive));
        }
        if (zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), stamp, 0) < 0)
            return fail(zip_strerror(archive));
        // libzip defaults to the slowest level; the fastest writes a workbook six times sooner, a third larger.
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) < 0)
            return fail(zip_strerror(archive));
    }
    if (zip_close(archive) < 0) return fail(zip_strerror(archive));

    zip_source_t* source = buffer.get();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) < 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(source) < 0)
        return std::unexpected(zip_error_strerror(zip_source_error(source)));
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        return std::unexpected(std::string("the finished package could not be read back"));
    return bytes;
}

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
        const auto east_asian = u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_EAST_ASIAN_WIDTH);
        width += (east_asian == U_EA_WIDE || east_asian == U_EA_FULLWIDTH) ? 2 : 1;
    }
    return width;
}

void append_escaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\r': out += "&#13;"; continue;  // a literal CR would be read back as LF
        case '\t':
        case '\n': out += ch; continue;
        case '_':
            if (i + 6 < text.size() && text[i + 1] == 'x' && hex_value(text[i + 2]) >= 0 && hex_value(text[i + 3]) >= 0 &&
                hex_value(text[i + 4]) >= 0 && hex_value(text[i + 5]) >= 0 && text[i + 6] == '_') {
                append_escape_code(out, '_');
                continue;
            }
            out += ch;
            continue;
        default: break;
        }
        if (byte < 0x20) {
            append_escape_code(out, byte);
        } else if (byte == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                   (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
            // U+FFFE and U+FFFF are no XML characters either.
            append_escape_code(out, 0xFFFE | (static_cast<unsigned char>(text[i + 2]) & 1));
            i += 2;
        } else {
            out += ch;
        }
    }
}

std::expected<std::string, std::string> write_workbook(const Sheet& sheet) {
    if (std::string problem = sheet_name_problem(sheet.name); !problem.empty()) return std::unexpected(problem);
    if (sheet.rows.size() > max_sheet_rows) return std::unexpected(std::string("more rows than a worksheet holds"));

    std::size_t columns = 0;
    for (const Row& row : sheet.rows) columns = std::max(columns, row.size());
    if (columns > max_sheet_columns) return std::unexpected(std::string("more columns than a worksheet holds"));

    // One pass over the cells: check them, fit the widths, file the strings.
    std::vector<std::size_t> widths(columns, 0);
    std::vector<std::string_view> strings;
    std::unordered_map<std::string_view, std::uint32_t> string_index;
    std::vector<std::vector<std::uint32_t>> string_ids(sheet.rows.size());
    std::size_t references = 0;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const Row& row = sheet.rows[r];
        string_ids[r].resize(row.size());
        for (std::size_t j = 0; j < row.size(); ++j) {
            const std::string_view text = row[j];
            if (text.empty()) continue;
            if (!utf8::is_valid(text)) return std::unexpected(std::string("a cell text is not valid UTF-8"));
            if (text.size() > max_cell_chars && utf8::length(text) > max_cell_chars)
                return std::unexpected(std::string("a cell text is longer than 32767 characters"));
            widths[j] = std::max(widths[j], text_width(text));
            const auto [it, added] = string_index.try_emplace(text, static_cast<std::uint32_t>(strings.size()));
            if (added) strings.push_back(text);
            string_ids[r][j] = it->second;
            ++references;
        }
    }

    const std::string workbook = workbook_xml(sheet.name);
    const std::string worksheet = worksheet_xml(sheet, widths, string_ids);
    string_ids.clear();
    const std::string shared = shared_strings_xml(strings, references);
    return zip_in_memory({
        {"[Content_Types].xml", content_types_xml},
        {"_rels/.rels", package_rels_xml},
        {"xl/workbook.xml", workbook},
        {"xl/_rels/workbook.xml.rels", workbook_rels_xml},
        {"xl/styles.xml", styles_xml},
        {"xl/sharedStrings.xml", shared},
        {"xl/worksheets/sheet1.xml", worksheet},
    });
}

}  // namespace vcf_core::xlsx
