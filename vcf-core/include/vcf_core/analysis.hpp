// Checks of a mapped table before it is converted: warnings, previews,
// look-alike contacts and exactly repeated rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "vcf_core/analysis_records.hpp"
#include "vcf_core/records.hpp"
#include "vcf_core/rows.hpp"

namespace vcf_core {

// `rows` starts with the header row in every operation here. The overloads
// taking `mapped`, rows_to_contacts of the same rows and mapping, let a
// caller that runs both analyses build the contacts once.
AnalysisReport analyze_mapping(std::span<const Row> rows, const ColumnMapping& mapping);
AnalysisReport analyze_mapping(std::span<const Row> rows, const ColumnMapping& mapping, const MappedRows& mapped);
ContactPreview contact_preview(const ContactRow& row);
std::vector<ContactPreview> first_previews(std::span<const ContactRow> rows, std::size_t n);

DuplicateReport analyze_duplicates(std::span<const Row> rows, const ColumnMapping& mapping);
DuplicateReport analyze_duplicates(std::span<const Row> rows, const MappedRows& mapped);
// Table indices (the header row is 0) of data rows equal to an earlier data
// row whose own contact has content.
std::set<std::uint64_t> exact_repeat_rows(std::span<const Row> rows, const ColumnMapping& mapping);
std::vector<Row> rows_without_repeats(std::span<const Row> rows, const std::set<std::uint64_t>& indices);
// The same, the kept rows moved over instead of copied; `rows` ends empty.
std::vector<Row> rows_without_repeats(std::vector<Row>&& rows, const std::set<std::uint64_t>& indices);

// Members are indices into `mapped.contacts`.
std::vector<std::uint64_t> group_row_numbers(std::span<const std::size_t> members, const MappedRows& mapped);
std::vector<ContactPreview> group_previews(std::span<const std::size_t> members, const MappedRows& mapped);

}  // namespace vcf_core
