// Workbook reading (XLS, XLSX, XLSB, ODS) from memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

struct Spreadsheet {
    std::vector<std::string> sheets;  // names in workbook order
    std::vector<Row> rows;            // the chosen sheet's used range, cleaned cells
};

Result<Spreadsheet> read_spreadsheet(std::string_view content, std::uint64_t sheet);

}  // namespace vcf_core
