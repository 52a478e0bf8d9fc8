// Column guessing from a header cell's words.
#pragma once

#include <optional>
#include <string_view>

#include "vcf_core/records.hpp"

namespace vcf_core {

// The kind a column with this header feeds, from keywords in Russian,
// English, German, Spanish and address-book exports; none when no rule holds.
std::optional<ColumnKind> guess_column(std::string_view header);

}  // namespace vcf_core
