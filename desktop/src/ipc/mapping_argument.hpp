// The `mapping` argument: which column feeds which contact field.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ipc/arguments.hpp"
#include "vcf_core/records.hpp"

namespace zelvo::ipc {

// One of the eight kind names, exactly as written.
std::optional<vcf_core::ColumnKind> column_kind_from_name(std::string_view name);

// {"phone": null}: an object whose one member is a kind name with null.
std::optional<vcf_core::ColumnKind> column_kind_from_single_key_object(const nlohmann::json& object);

// {"0": "first_name", "3": {"phone": null}, …}; the error is the complaint
// about the first member refused.
std::expected<vcf_core::ColumnMapping, std::string> column_mapping_from_json(const nlohmann::json& object);

// Required: absent or null is refused.
Argument<vcf_core::ColumnMapping> read_mapping_argument(const InvokeBody& body, std::string_view key);

// Absent or null: no mapping, which is not the same as an empty one.
Argument<std::optional<vcf_core::ColumnMapping>> read_optional_mapping_argument(const InvokeBody& body,
                                                                                std::string_view key);

}  // namespace zelvo::ipc
