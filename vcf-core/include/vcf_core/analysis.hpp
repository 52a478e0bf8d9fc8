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

// `rows` starts with the header row in every operation here.
AnalysisReport analyze_mapping(std::span<const Row> rows, const ColumnMapping& mapping);
ContactPreview contact_preview(const Contact& c, std::uint64_t row_number);
ContactPreview contact_preview(const ContactRow& row);
std::vector<ContactPreview> first_previews(std::span<const ContactRow> rows, std::size_t n);

DuplicateReport analyze_duplicates(std::span<const Row> rows, const ColumnMapping& mapping);

struct TableAnalysis {
    AnalysisReport analysis;
    DuplicateReport duplicates;
};
// Both analyses in one pass over the rows, each contact built once and
// none kept.
TableAnalysis analyze_table(std::span<const Row> rows, const ColumnMapping& mapping);
// Table indices (the header row is 0) of data rows equal to an earlier data
// row whose own contact has content.
std::set<std::uint64_t> exact_repeat_rows(std::span<const Row> rows, const ColumnMapping& mapping);
std::vector<Row> rows_without_repeats(std::span<const Row> rows, const std::set<std::uint64_t>& indices);
// The same, the kept rows moved over instead of copied; `rows` ends empty.
std::vector<Row> rows_without_repeats(std::vector<Row>&& rows, const std::set<std::uint64_t>& indices);

}  // namespace vcf_core
