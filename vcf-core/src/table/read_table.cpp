/*
 * Reads a file's bytes into a Table, picking the reader by name alone: a CSV name goes to the CSV
 * reader, any other is read as a workbook whose rows then pass through assemble_table.
 */
#include "vcf_core/table.hpp"

#include "ascii.hpp"
#include "table/csv_table.hpp"
#include "table/table_assembly.hpp"
#include "vcf_core/workbook.hpp"

namespace vcf_core {

namespace {

bool has_csv_name(std::string_view name) {
    constexpr std::string_view csv = ".csv";
    // The size test keeps the subtraction from wrapping on shorter names.
    return name.size() >= csv.size() && ascii_iequals(name.substr(name.size() - csv.size()), csv);
}

}  // namespace

Result<Table> read_table(std::string_view file_name, std::string_view bytes, const TableOptions& options) {
    if (has_csv_name(file_name)) return read_csv_table(bytes, options);
    auto sheet = read_spreadsheet(bytes, options.sheet);
    if (!sheet) return std::unexpected(std::move(sheet.error()));
    return assemble_table(std::move(sheet->rows), std::move(sheet->sheets), limits::max_sheet_rows, options);
}

}  // namespace vcf_core
