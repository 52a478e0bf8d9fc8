// A small XLSX writer: one worksheet of text cells, written into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcf_core::xlsx {

// One row of cell texts: views into texts the caller keeps until the
// workbook is written. An empty text writes no cell.
using Cells = std::vector<std::string_view>;

struct Sheet {
    std::string name;
    std::vector<Cells> rows;
    std::uint32_t frozen_rows = 0;  // rows kept in view above the scrolling pane
};

// The package bytes, or a description of what failed. The same sheet always
// gives the same bytes: every part carries one fixed timestamp.
std::expected<std::string, std::string> write_workbook(const Sheet& sheet);

// A sheet whose rows are made one at a time as the writer asks for them, so
// a large sheet is never held whole. `row(r)` is called once for each r in
// order; the cells it gives stay valid until the next call, their texts
// until the workbook is written.
struct MadeSheet {
    std::string_view name;
    std::size_t rows = 0;
    std::size_t columns = 0;     // a longer row is refused
    std::size_t most_cells = 0;  // of those with a text; room is made for them at once
    std::uint32_t frozen_rows = 0;
    std::function<const Cells&(std::size_t)> row;
};

// The same bytes as a Sheet of the same rows.
std::expected<std::string, std::string> write_workbook(const MadeSheet& sheet);

// Width rule: the widest line of any text in the column, in characters, wide
// and fullwidth East Asian characters counting two, plus 2, at most 255.
std::size_t display_width(std::string_view line);
inline constexpr std::size_t width_margin = 2;
inline constexpr std::size_t max_column_width = 255;

// Text for XML element content and attributes. Characters XML 1.0 cannot
// carry become _xHHHH_, and a literal "_xHHHH_" keeps its underscore as
// _x005F_ so readers give it back unchanged.
void append_escaped(std::string& out, std::string_view text);

}  // namespace vcf_core::xlsx
