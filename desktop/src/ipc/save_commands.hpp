// convert_and_save and save_template: make an output, then save it.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "ipc/command_error.hpp"
#include "ipc/command_records.hpp"
#include "vcf_core/records.hpp"

namespace zelvo::ipc {

std::expected<SaveResult, CommandError> convert_and_save(const std::string& path, const std::string& save_path,
                                                         std::optional<vcf_core::ColumnMapping> mapping,
                                                         bool exclude_duplicates,
                                                         const vcf_core::TableOptions& options);
// Fails in this order: reading, input kind, save path extension, the
// conversion, saving. Nothing is written before the last step.
std::expected<SaveResult, CommandError> convert_input_and_save(const std::string& path, const std::string& save_path,
                                                               const vcf_core::ConvertOptions& convert_options,
                                                               const vcf_core::TableOptions& options);
std::expected<SaveResult, CommandError> save_template(const std::string& save_path);

// The save path as the page sent it: not made absolute, not normalised.
std::string display_path(std::string_view path);

}  // namespace zelvo::ipc
