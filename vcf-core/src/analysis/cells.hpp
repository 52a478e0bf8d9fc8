// Reading a row's cell by column, as the mapping names it.
#pragma once

#include <cstdint>
#include <string_view>

#include "vcf_core/records.hpp"

namespace vcf_core {

// A column beyond the row reads as the empty text.
inline std::string_view cell_at(const Row& row, std::uint64_t column) {
    return column < row.size() ? std::string_view(row[column]) : std::string_view();
}

}  // namespace vcf_core
