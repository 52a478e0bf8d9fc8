// Exactly repeated rows, for the analyses that share one list of contacts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vcf_core/records.hpp"

namespace vcf_core {

// How many of the rows at the table indices `candidates`, ascending, equal
// an earlier one of them.
std::uint64_t repeats_among(std::span<const Row> rows, std::span<const std::size_t> candidates);

}  // namespace vcf_core
