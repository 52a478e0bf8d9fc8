#include "workbook/cells.hpp"

#include <charconv>
#include <cmath>

#include "vcf_core/text.hpp"

namespace vcf_core {

namespace {

std::string float_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Fixed notation with the shortest digits that read back; 309 digits cover the largest double.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc{}) return {};
    return std::string(buffer, end);
}

std::string integer_text(std::int64_t value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc{} ? end : buffer);
}

}  // namespace

bool holds_value(const Cell& cell) {
    if (std::holds_alternative<std::monostate>(cell)) return false;
    if (const auto* text = std::get_if<std::string>(&cell)) return !text->empty();
    if (const auto* iso = std::get_if<IsoText>(&cell)) return !iso->text.empty();
    return true;
}

std::string cell_to_string(const Cell& cell) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int64_t v) const { return integer_text(v); }
        std::string operator()(double v) const { return float_text(v); }
        std::string operator()(bool v) const { return v ? "TRUE" : "FALSE"; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const IsoText& v) const { return v.text; }
        std::string operator()(CellError) const { return {}; }
    };
    return std::visit(Visitor{}, cell);
}

std::string cell_text(const Cell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell)) return clean_text(*text, limits::max_cell_chars);
    return clean_text(cell_to_string(cell), limits::max_cell_chars);
}

Row sheet_row_cells(std::span<const Cell> row) {
    Row out;
    out.reserve(row.size());
    for (const Cell& cell : row) out.push_back(cell_text(cell));
    return out;
}

}  // namespace vcf_core
