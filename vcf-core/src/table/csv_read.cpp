#include <limits>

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

bool record_has_content(const CsvRecord& record) {
    for (const std::string_view f : record.fields)
        if (field_has_content(f)) return true;
    return false;
}

// Without NUL or CR in the text, only trimming and the cut are left.
Row record_cells(const CsvRecord& record, bool may_have_nul_or_cr) {
    std::size_t bytes = 0;
    for (const std::string_view f : record.fields) bytes += f.size();
    Row cells;
    cells.reserve(record.fields.size(), bytes);
    for (const std::string_view f : record.fields) {
        if (may_have_nul_or_cr)
            cells.push_back(clean_text(f, limits::max_cell_chars));
        else
            cells.push_back(utf8::prefix(trim(f), limits::max_cell_chars));
    }
    return cells;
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

Row csv_record_cells(const CsvRecord& record) { return record_cells(record, true); }

Result<CsvRows> read_csv_rows(std::string_view content, std::size_t max_width) {
    std::string text = decode_text(content);
    csv_dialect::unify_line_ends(text);
    const char delimiter = detect_csv_delimiter(std::string_view(text).substr(0, text.find('\n')));
    // No CR is left; one search for NUL spares a check of every field.
    const bool has_nul = text.find('\0') != std::string::npos;

    CsvRows out;
    std::size_t count = 0;
    bool too_many = false;
    csv_dialect::for_each_record(text, delimiter, [&](const CsvRecord& record) {
        if (!record_has_content(record)) return true;
        if (++count > limits::max_csv_rows + 1) {
            too_many = true;
            return false;
        }
        const std::size_t width = record.fields.size();
        if (width > out.width) out.width = width;
        if (out.width > max_width) {
            out.rows = {};
            return true;
        }
        out.rows.push_back(record_cells(record, has_nul));
        return true;
    }, max_width, field_has_content);
    if (too_many) return std::unexpected(CoreError::too_many_rows(limits::max_csv_rows));
    return out;
}

Result<std::vector<Row>> read_csv(std::string_view content) {
    auto rows = read_csv_rows(content, std::numeric_limits<std::size_t>::max());
    if (!rows) return std::unexpected(std::move(rows.error()));
    return std::move(rows->rows);
}

}  // namespace vcf_core
