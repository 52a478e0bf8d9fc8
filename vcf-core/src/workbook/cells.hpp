// Typed cells as the workbook formats deliver them, and their texts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "vcf_core/records.hpp"

namespace vcf_core {

// An error value such as #DIV/0!; its text is empty.
struct CellError {
    bool operator==(const CellError&) const = default;
};

// A date-time or duration stored as ISO 8601 text.
struct IsoText {
    std::string text;
    bool operator==(const IsoText&) const = default;
};

// Dates stored as serial numbers arrive as plain numbers: number formats are never read.
using Cell = std::variant<std::monostate, std::int64_t, double, bool, std::string, IsoText, CellError>;

// Whether text keeps a character once cleaned.
bool holds_text(std::string_view text);

std::string cell_to_string(const Cell& cell);
// cell_to_string, cleaned like every cell text.
std::string cell_text(const Cell& cell);
// cell_text of each cell.
Row sheet_row_cells(std::span<const Cell> row);

}  // namespace vcf_core
