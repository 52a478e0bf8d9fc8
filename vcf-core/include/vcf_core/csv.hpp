// CSV reading: bytes to rows of cleaned cell texts, no header handling.
#pragma once

#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

// One record's fields with their quotes resolved, not yet cleaned.
struct CsvRecord {
    std::vector<std::string_view> fields;
};

// Rows with at least one non-empty cell, in file order; fails with
// TooManyRows (10000) at the 10,002nd such row.
Result<std::vector<Row>> read_csv(std::string_view content);
// The most frequent of ',', ';' and tab in the line; ties go in that order.
char detect_csv_delimiter(std::string_view first_line);
// Every field cleaned: no NUL or CR, trimmed, at most 5,000 characters.
Row csv_record_cells(const CsvRecord& record);

}  // namespace vcf_core
