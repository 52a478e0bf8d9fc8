#include <algorithm>
#include <limits>
#include <memory>

#include "table/csv_dialect.hpp"
#include "table/csv_rows.hpp"
#include "vcf_core/csv.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

// Whether cleaning leaves anything: a character other than NUL, CR and
// white space.
bool field_has_content(std::string_view field) {
    for (std::size_t i = 0; i < field.size();) {
        const char32_t cp = utf8::next(field, i);
        if (cp != 0 && cp != '\r' && !is_white_space(cp)) return true;
    }
    return false;
}

// Trimmed and cut: the rest of cleaning once NUL and CR are gone.
inline std::string_view trimmed_cell(std::string_view field) {
    return utf8::prefix(trim(field), limits::max_cell_chars);
}

}  // namespace

char detect_csv_delimiter(std::string_view first_line) {
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    for (const char c : first_line) {
        commas += c == ',';
        semicolons += c == ';';
        tabs += c == '\t';
    }
    if (commas >= semicolons && commas >= tabs) return ',';
    if (semicolons >= tabs) return ';';
    return '\t';
}

Row csv_record_cells(const CsvRecord& record) {
    Row cells;
    cells.reserve(record.fields.size());
    for (const std::string_view f : record.fields) cells.push_back(trimmed_cell(remove_nul_and_cr(f)));
    return cells;
}

// The rows' cells stay where the reader finds them in the decoded text,
// which the rows then share.
Result<CsvRows> read_csv_rows(std::string_view content, std::size_t max_width) {
    auto cells = std::make_shared<Row::Cells>();
    std::string& text = cells->text;
    text = decode_text(content);
    const char delimiter = detect_csv_delimiter(csv_dialect::first_line(text));
    // The reader leaves no CR in a field; one search for NUL spares a check of every field.
    const bool has_nul = text.find('\0') != std::string::npos;

    CsvRows out;
    // Every field ends at a delimiter, a line end or the end of the text. At
    // most 10,001 rows are kept, and the table may put a row of letters in
    // front; past the width bound no cells are kept.
    const std::size_t fields_at_most = count_any(text, delimiter, '\n', '\r') + 1;
    const std::size_t rows_at_most = std::min(fields_at_most, limits::max_csv_rows + 2);
    out.rows.reserve(rows_at_most);
    cells->spans.reserve(std::min(fields_at_most, rows_at_most * std::min(max_width, limits::max_columns)));
    std::size_t first = 0;   // the record's first span
    std::size_t fields = 0;  // of the record, also those past the width bound
    bool any_content = false;
    std::size_t count = 0;
    bool too_many = false;
    auto on_field = [&](char* data, std::size_t size) {
        if (has_nul) size = static_cast<std::size_t>(std::remove(data, data + size, '\0') - data);
        const std::string_view field(data, size);
        // Past the width bound the rows are dropped, and only content counts.
        if (++fields > max_width || out.width > max_width) {
            any_content = any_content || field_has_content(field);
            return;
        }
        const std::string_view cell = trimmed_cell(field);
        any_content = any_content || !cell.empty();
        const auto begin = static_cast<std::size_t>(cell.data() - text.data());
        cells->spans.push_back({begin, begin + cell.size()});
    };
    auto on_record_end = [&] {
        if (any_content) {
            if (++count > limits::max_csv_rows + 1) {
                too_many = true;
                return false;
            }
            const std::size_t width = fields > max_width ? max_width + 1 : fields;  // counted to one past the bound
            if (width > out.width) out.width = width;
        }
        if (any_content && out.width <= max_width) {
            out.rows.emplace_back(cells, first, cells->spans.size() - first);
            first = cells->spans.size();
        } else {
            if (out.width > max_width) out.rows = {};
            cells->spans.resize(first);
        }
        fields = 0;
        any_content = false;
        return true;
    };
    csv_dialect::for_each_field(text, delimiter, on_field, on_record_end);
    if (too_many) return std::unexpected(CoreError::too_many_rows(limits::max_csv_rows));
    return out;
}

Result<std::vector<Row>> read_csv(std::string_view content) {
    auto rows = read_csv_rows(content, std::numeric_limits<std::size_t>::max());
    if (!rows) return std::unexpected(std::move(rows.error()));
    return std::move(rows->rows);
}

}  // namespace vcf_core
