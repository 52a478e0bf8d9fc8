// The duplicate search, fed one contact at a time so that it can share a
// single pass over the rows with the mapping analysis. It keeps the keys and
// each contact's row number and name, not the contacts: the few it shows
// are built again from their rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/key_list.hpp"
#include "vcf_core/analysis_records.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

class DuplicateFinder {
public:
    // Room for the keys of the rows the contacts are built from; more is
    // made when needed.
    DuplicateFinder(std::span<const Row> rows, const ColumnMapping& mapping);

    // A contact with content, the table's row `row_number` (1-based);
    // contacts come in table order.
    void add(const Contact& c, std::uint64_t row_number);
    // `rows` and `mapping` are those the contacts were built from.
    DuplicateReport report(std::span<const Row> rows, const ColumnMapping& mapping) &&;

private:
    std::string_view name_of(std::size_t member) const;

    KeyList list_;
    // 32 bits, as the member numbers: half the memory to fill.
    std::vector<std::uint32_t> row_numbers_;  // by member, ascending
    std::string names_;                       // each member's display name, one after another
    std::vector<std::uint32_t> name_ends_;
    std::string scratch_;
};

}  // namespace vcf_core
