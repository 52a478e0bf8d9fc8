// Reading any spreadsheet input (CSV or workbook) into a Table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

// CSV by a name ending in ".csv" (any letter case), else a workbook; row 0 is
// the header row, the file's own or one of column letters.
Result<Table> read_table(std::string_view file_name, std::string_view bytes, const TableOptions& options);
// "A", "B", … "Z", "AA", … for a zero-based column index.
std::string column_letters(std::uint64_t index);
// The letters of the indices from `from` up to, not including, `to`.
Row column_letters(std::uint64_t from, std::uint64_t to);

}  // namespace vcf_core
