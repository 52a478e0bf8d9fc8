// Exactly repeated rows, for the analyses that share one list of contacts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "vcf_core/records.hpp"
#include "vcf_core/rows.hpp"

namespace vcf_core {

// Table indices of data rows equal to an earlier data row, ascending,
// whether or not they yield a contact.
std::vector<std::size_t> repeated_rows(std::span<const Row> rows);
// How many of those yield a contact; `contact_rows` are the 1-based row
// numbers, ascending, of the rows that do.
std::uint64_t exact_repeat_count(std::span<const Row> rows, std::span<const std::uint64_t> contact_rows);

}  // namespace vcf_core
