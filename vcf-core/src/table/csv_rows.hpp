// read_csv with a width bound, for the table assembly.
#pragma once

#include <cstddef>
#include <vector>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

struct CsvRows {
    std::vector<Row> rows;  // empty once a row is wider than the bound
    std::size_t width = 0;  // the longest row with content, up to one past the bound
};

// Like read_csv, but once a row is wider than `max_width` the rows are
// dropped and only counted, so a crafted wide file cannot make a row of
// cells per field before it is refused for its width.
Result<CsvRows> read_csv_rows(std::string_view content, std::size_t max_width);

}  // namespace vcf_core
