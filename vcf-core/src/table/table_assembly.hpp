// The reader-independent half of read_table: width, empty input, header
// decision, letters row and the final row limit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

// The mapping guessed from what row 0's cells hold (e-mail, phone, name).
ColumnMapping content_mapping(const Row& row);
// The mapping guessed from row 0's words.
ColumnMapping keyword_mapping(const Row& row);

inline CoreError too_many_columns() { return CoreError::invalid_input("too many columns (maximum 256)"); }

// `sheets` is empty for CSV; `row_limit` counts data rows.
Result<Table> assemble_table(std::vector<Row> rows, std::vector<std::string> sheets, std::size_t row_limit,
                             const TableOptions& options);

}  // namespace vcf_core
