// The `options` argument: how a table input is read.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ipc/arguments.hpp"
#include "vcf_core/records.hpp"

namespace zelvo::ipc {

// {"has_header": true|false|null, "sheet": N}; other members are ignored.
// The error is the complaint.
std::expected<vcf_core::TableOptions, std::string> table_options_from_object(const nlohmann::json& object);

// [has_header, sheet], either or both left out.
std::expected<vcf_core::TableOptions, std::string> table_options_from_array(const nlohmann::json& array);

// Absent or null: no options (the caller reads sheet 0 with detection).
Argument<std::optional<vcf_core::TableOptions>> read_options_argument(const InvokeBody& body, std::string_view key);

}  // namespace zelvo::ipc
