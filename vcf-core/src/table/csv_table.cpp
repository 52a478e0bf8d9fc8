/*
 * Turns CSV bytes into a table, handing on errors from the reader.
 */
#include "table/csv_table.hpp"

#include "table/csv_rows.hpp"
#include "table/table_assembly.hpp"

namespace vcf_core {

Result<Table> read_csv_table(std::string_view bytes, const TableOptions& options) {
    auto csv = read_csv_rows(bytes, limits::max_columns);
    if (!csv) return std::unexpected(std::move(csv.error()));
    // Past the bound the reader has dropped its rows, so this must come before assembly.
    if (csv->width > limits::max_columns) return std::unexpected(too_many_columns());
    return assemble_table(std::move(csv->rows), {}, limits::max_csv_rows, options);
}

}  // namespace vcf_core
