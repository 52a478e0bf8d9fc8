/*
 * Turns typed cells into the cleaned text that table rows carry. A visitor picks one writer for
 * each kind of cell, and clean_text then applies the cell limit; a row is the same path taken cell
 * by cell. Numbers are written with std::to_chars, so the result does not depend on the locale. No
 * state is kept between calls.
 */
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
    // The shortest digits that read back, as d.ddde±x; fixed notation would give a large
    // value's binary expansion (1e23 as 99999999999999991611392) instead.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc{}) return {};
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (const char c : text.substr(negative, e - negative))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    // from_chars takes a minus but no plus, so only a plus is stepped over: "e+23" gives 23,
    // "e-02" gives -2.
    const std::string_view power = text.substr(e + (text[e + 1] == '+' ? 2 : 1));
    std::from_chars(power.data(), power.data() + power.size(), exponent);
    // Laid out plainly: the point falls after exponent + 1 digits.
    const long point = exponent + 1L;
    std::string out(negative ? "-" : "");
    // For 0.05 the digits are "5" and point is -1, so one zero goes before them. 1234.5 has point
    // 4 in "12345", and 1e23 has point 24, so 23 zeros follow its "1". Whole values thus carry no
    // ".0".
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out += digits;
        out.append(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out += std::string_view(digits).substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += std::string_view(digits).substr(static_cast<std::size_t>(point));
    }
    return out;
}

std::string integer_text(std::int64_t value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc{} ? end : buffer);
}

}  // namespace

bool holds_text(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // next moves i past the code point it returns, so the loop header has no step.
        const char32_t cp = utf8::next(text, i);
        // NUL and carriage return count as nothing, like white space; empty text gives false.
        if (cp != 0 && cp != '\r' && !is_white_space(cp)) return true;
    }
    return false;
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
    // A string goes to clean_text directly, without the copy cell_to_string would return.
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
