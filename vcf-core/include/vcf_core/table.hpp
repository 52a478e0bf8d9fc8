// Reading any spreadsheet input (CSV or workbook) into a Table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

Result<Table> read_table(std::string_view file_name, std::string_view bytes, const TableOptions& options);
// "A", "B", … "Z", "AA", … for a zero-based column index.
std::string column_letters(std::uint64_t index);

}  // namespace vcf_core
