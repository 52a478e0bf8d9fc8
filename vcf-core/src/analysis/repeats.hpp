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
// How many of the rows at the table indices `candidates`, ascending, equal
// an earlier one of them.
std::uint64_t repeats_among(std::span<const Row> rows, std::span<const std::size_t> candidates);

}  // namespace vcf_core
