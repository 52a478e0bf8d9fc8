#include "workbook/cells.hpp"

#include <charconv>
#include <cmath>

#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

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

bool holds_text(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = utf8::next(text, i);
        if (cp != 0 && cp != '\r' && !is_white_space(cp)) return true;
    }
    return false;
}

bool holds_value(const Cell& cell) {
    if (std::holds_alternative<std::monostate>(cell)) return false;
    if (const auto* text = std::get_if<std::string>(&cell)) return holds_text(*text);
    if (const auto* iso = std::get_if<IsoText>(&cell)) return holds_text(iso->text);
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
