#include "vcf_core/table.hpp"

#include "table/csv_table.hpp"
#include "table/table_assembly.hpp"
#include "vcf_core/workbook.hpp"

namespace vcf_core {

namespace {

bool has_csv_name(std::string_view name) {
    constexpr std::string_view csv = ".csv";
    if (name.size() < csv.size()) return false;
    const std::string_view tail = name.substr(name.size() - csv.size());
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = tail[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != csv[i]) return false;
    }
    return true;
}

}  // namespace

Result<Table> read_table(std::string_view file_name, std::string_view bytes, const TableOptions& options) {
    if (has_csv_name(file_name)) return read_csv_table(bytes, options);
    auto sheet = read_spreadsheet(bytes, options.sheet);
    if (!sheet) return std::unexpected(std::move(sheet.error()));
    return assemble_table(std::move(sheet->rows), std::move(sheet->sheets), limits::max_sheet_rows, options);
}

}  // namespace vcf_core
