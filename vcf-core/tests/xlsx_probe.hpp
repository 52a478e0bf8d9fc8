// Test helper: the parts and cells of an XLSX package held in memory, read
// with libzip and pugixml (no code shared with the writer).
#pragma once

#include <zip.h>
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xlsx_probe {

// Part name to content.
inline std::map<std::string, std::string> unzip(const std::string& bytes) {
    // Stays empty when the bytes do not open as an archive, so a caller sees missing parts and no
    // error.
    std::map<std::string, std::string> parts;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: `bytes` stays with the caller and must outlive
    // the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (archive == nullptr) {
        // A successful open takes over the source, so it is freed here only when the open failed.
        if (source) zip_source_free(source);
        return parts;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, data.data(), data.size());
        zip_fclose(file);
        parts[st.name] = std::move(data);
    }
    // Closes without writing anything back and releases the source with the archive.
    zip_discard(archive);
    return parts;
}

// "B3" -> (2, 1), zero-based.
inline std::pair<std::size_t, std::size_t> parse_ref(const std::string& ref) {
    // Letters are digits 1 to 26 with no zero: "AB" gives 1 * 26 + 2 = 28, column 27 from zero.
    // The row comes first in the pair, although the reference spells the column first.
    std::size_t col = 0, i = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z')
        col = col * 26 + static_cast<std::size_t>(ref[i++] - 'A' + 1);
    return {std::stoul(ref.substr(i)) - 1, col - 1};
}

// The first sheet of a package as read() finds it. Cells are keyed by row, then column, so walking
// the map goes in reading order.
struct Book {
    std::map<std::string, std::string> parts;
    std::string sheet_name;
    std::map<std::pair<std::size_t, std::size_t>, std::string> cells;  // shared strings resolved, raw XML text
    std::vector<std::pair<std::size_t, double>> widths;                // column (zero-based), width
    std::string frozen_top_left;                                       // empty: no frozen pane
    double y_split = 0, x_split = 0;

    // Tells a cell that was not written (nullopt) from one written with empty text; grid() shows
    // both as "".
    std::optional<std::string> cell(std::size_t row, std::size_t col) const {
        auto it = cells.find({row, col});
        if (it == cells.end()) return std::nullopt;
        return it->second;
    }
    // The grid, with "" for missing cells.
    std::vector<std::vector<std::string>> grid() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& [pos, text] : cells) {
            // Rows grow only as far as their own last cell, so the grid may be ragged: a third row
            // holding just A3 has one element, whatever the width of the others.
            if (out.size() <= pos.first) out.resize(pos.first + 1);
            if (out[pos.first].size() <= pos.second) out[pos.first].resize(pos.second + 1);
            out[pos.first][pos.second] = text;
        }
        return out;
    }
};

// Joins the runs of a rich text in document order. Matching on the local name finds <t> at any
// depth and under any namespace prefix.
inline std::string si_text(const pugi::xml_node& si) {
    std::string text;
    for (pugi::xpath_node t : si.select_nodes(".//*[local-name()='t']")) text += t.node().text().get();
    return text;
}

inline Book read(const std::string& bytes) {
    Book book;
    book.parts = unzip(bytes);
    pugi::xml_document workbook, sheet, shared;
    // A missing part is looked up as an empty text, which does not parse, and stays in `parts` as
    // an empty entry. The lookups for the shared strings and the sheet do the same.
    workbook.load_string(book.parts["xl/workbook.xml"].c_str());
    book.sheet_name = workbook.child("workbook").child("sheets").child("sheet").attribute("name").value();
    std::vector<std::string> strings;
    if (shared.load_string(book.parts["xl/sharedStrings.xml"].c_str()))
        for (pugi::xml_node si : shared.child("sst").children("si")) strings.push_back(si_text(si));
    sheet.load_string(book.parts["xl/worksheets/sheet1.xml"].c_str());
    const pugi::xml_node ws = sheet.child("worksheet");
    for (pugi::xml_node col : ws.child("cols").children("col"))
        book.widths.emplace_back(col.attribute("min").as_uint() - 1, col.attribute("width").as_double());
    // pugixml answers a lookup on a missing node with an empty node, so the chain needs no checks;
    // without a pane the state is "" and the three fields keep their defaults.
    const pugi::xml_node pane = ws.child("sheetViews").child("sheetView").child("pane");
    if (std::string(pane.attribute("state").value()) == "frozen") {
        book.frozen_top_left = pane.attribute("topLeftCell").value();
        book.y_split = pane.attribute("ySplit").as_double();
        book.x_split = pane.attribute("xSplit").as_double();
    }
    for (pugi::xml_node row : ws.child("sheetData").children("row"))
        for (pugi::xml_node c : row.children("c")) {
            const std::string type = c.attribute("t").value();
            std::string text;
            // at() throws on an index past the table, so a wrong index in the sheet stops the test
            // instead of reading as some text.
            if (type == "s") text = strings.at(c.child("v").text().as_uint());
            else if (type == "inlineStr") text = si_text(c.child("is"));
            else text = c.child("v").text().get();
            book.cells[parse_ref(c.attribute("r").value())] = text;
        }
    return book;
}

}  // namespace xlsx_probe
