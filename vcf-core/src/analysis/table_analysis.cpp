#include <map>

#include "analysis/duplicate_finder.hpp"
#include "analysis/mapping_tally.hpp"
#include "vcf_core/analysis.hpp"

namespace vcf_core {

namespace {

// The mapping without the kinds that neither analysis reads from the
// contacts of its pass: an organization or a note built for every row costs
// about as much as a phone, and the previews that show one build their
// contacts whole.
ColumnMapping analysed_columns(const ColumnMapping& mapping) {
    ColumnMapping analysed = mapping;
    std::erase_if(analysed, [](const auto& entry) {
        return entry.second == ColumnKind::organization || entry.second == ColumnKind::note;
    });
    return analysed;
}

}  // namespace

TableAnalysis analyze_table(std::span<const Row> rows, const ColumnMapping& mapping) {
    const std::uint64_t data_rows = rows.empty() ? 0 : rows.size() - 1;
    MappingTally tally(mapping);
    DuplicateFinder finder(rows, mapping);
    const ColumnMapping analysed = analysed_columns(mapping);
    const std::uint64_t found = for_each_contact_row(rows, analysed, [&](const Contact& c, std::uint64_t row_number) {
        tally.add(c, rows[row_number - 1], row_number);
        finder.add(c, row_number);
    });
    return {std::move(tally).report(data_rows, data_rows - found), std::move(finder).report(rows, mapping)};
}

}  // namespace vcf_core
