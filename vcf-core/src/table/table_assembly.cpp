/*
 * Turns a reader's raw rows into a Table and guesses which columns hold contact data. Row 0 is
 * judged twice, by what its cells hold and by its words; unless the caller decides, the two
 * guesses tell a header from data. The guess that fits the decision becomes the table's mapping.
 */
#include "table/table_assembly.hpp"

#include <algorithm>
#include <optional>

#include "vcf_core/guess_column.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/table.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

bool is_phone_like(std::string_view cell) {
    std::size_t digits = 0;
    for (std::size_t i = 0; i < cell.size();) {
        const char32_t cp = utf8::next(cell, i);
        if (cp >= '0' && cp <= '9') {
            ++digits;
        } else if (cp != '+' && cp != '(' && cp != ')' && cp != '.' && cp != '-' && !is_white_space(cp)) {
            return false;
        }
    }
    return digits >= limits::min_phone_digits;
}

bool has_letter(std::string_view cell) {
    for (std::size_t i = 0; i < cell.size();)
        if (is_alphabetic(utf8::next(cell, i))) return true;
    return false;
}

}  // namespace

ColumnMapping content_mapping(const Row& row) {
    ColumnMapping mapping;
    std::optional<std::uint64_t> name_column;
    for (std::uint64_t col = 0; col < row.size(); ++col) {
        const std::string_view cell = row[col];
        if (cell.empty()) continue;
        if (validate_email(cell)) {
            mapping[col] = ColumnKind::email;
        } else if (is_phone_like(cell)) {
            mapping[col] = ColumnKind::phone;
        } else if (!name_column && has_letter(cell)) {
            name_column = col;
        }
    }
    // A name counts only beside an e-mail or phone. Text alone could as well be a header, and an
    // empty mapping lets assemble_table treat it as one.
    if (name_column && !mapping.empty()) mapping[*name_column] = ColumnKind::full_name;
    return mapping;
}

ColumnMapping keyword_mapping(const Row& row) {
    ColumnMapping mapping;
    for (std::uint64_t col = 0; col < row.size(); ++col)
        if (const auto kind = guess_column(row[col])) mapping[col] = *kind;
    return mapping;
}

Result<Table> assemble_table(std::vector<Row> rows, std::vector<std::string> sheets, std::size_t row_limit,
                             const TableOptions& options) {
    std::size_t width = 0;
    for (const Row& row : rows) width = std::max(width, row.size());
    if (width > limits::max_columns) return std::unexpected(too_many_columns());

    Table table;
    table.sheets = std::move(sheets);
    if (rows.empty()) {
        // An empty sheet of a workbook with several sheets: one empty row 0.
        if (table.sheets.size() < 2) return std::unexpected(CoreError::empty_result());
        table.rows.emplace_back();
        table.has_header = options.has_header.value_or(false);
        return table;
    }

    ColumnMapping by_content = content_mapping(rows[0]);
    ColumnMapping by_keyword = keyword_mapping(rows[0]);
    // Cells such as "Name" and "Phone" match keywords but hold no contact data, so they make a
    // header. An e-mail or phone number in row 0 makes it data, even if a keyword matches too.
    table.has_header = options.has_header.value_or(by_content.empty() && !by_keyword.empty());
    if (table.has_header) {
        Row& header = rows[0];
        // A header shorter than the widest row is padded: 2 cells at width 4 gain the letters of
        // columns 2 and 3, counted from 0.
        for (std::size_t col = header.size(); col < width; ++col) header.push_back(column_letters(col));
        table.guessed_mapping = std::move(by_keyword);
    } else {
        rows.insert(rows.begin(), column_letters(0, width));
        table.guessed_mapping = std::move(by_content);
    }
    // Checked once row 0 is a header or letters row in both cases, so the extra 1 covers it: with
    // a limit of 3, 4 rows pass and 5 fail.
    if (rows.size() > row_limit + 1) return std::unexpected(CoreError::too_many_rows(row_limit));
    table.rows = std::move(rows);
    return table;
}

}  // namespace vcf_core
