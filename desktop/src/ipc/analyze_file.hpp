// analyze_file: the mapping and duplicate reports of a table input, with
// row numbers as positions in the file.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "ipc/command_error.hpp"
#include "ipc/command_records.hpp"
#include "vcf_core/records.hpp"

namespace zelvo::ipc {

std::expected<AnalyzeResponse, CommandError> analyze_file(const std::string& path,
                                                          const vcf_core::ColumnMapping& mapping,
                                                          const vcf_core::TableOptions& options);
std::expected<AnalyzeResponse, CommandError> analyze_input(std::string_view file_name, std::string_view bytes,
                                                           const vcf_core::ColumnMapping& mapping,
                                                           const vcf_core::TableOptions& options);

// A table without a header row has a row of letters in front of the file's
// first row: every listed row number is one too high.
void lower_row_numbers(AnalyzeResponse& response);

}  // namespace zelvo::ipc
