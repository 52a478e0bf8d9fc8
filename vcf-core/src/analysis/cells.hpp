// Reading a row's cell by column, as the mapping names it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vcf_core/records.hpp"

namespace vcf_core {

// A column beyond the row reads as the empty text.
inline std::string_view cell_at(const Row& row, std::uint64_t column) {
    return column < row.size() ? std::string_view(row[column]) : std::string_view();
}

// The columns that the mapping gives `kind`, ascending: walked once for all rows.
inline std::vector<std::uint64_t> columns_of(const ColumnMapping& mapping, ColumnKind kind) {
    std::vector<std::uint64_t> columns;
    for (const auto& [column, k] : mapping)
        if (k == kind) columns.push_back(column);
    return columns;
}

}  // namespace vcf_core
