// read_table's CSV path.
#pragma once

#include <string_view>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

Result<Table> read_csv_table(std::string_view bytes, const TableOptions& options);

}  // namespace vcf_core
