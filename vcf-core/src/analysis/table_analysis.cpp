#include "analysis/duplicate_finder.hpp"
#include "analysis/mapping_tally.hpp"
#include "vcf_core/analysis.hpp"

namespace vcf_core {

TableAnalysis analyze_table(std::span<const Row> rows, const ColumnMapping& mapping) {
    const std::uint64_t data_rows = rows.empty() ? 0 : rows.size() - 1;
    MappingTally tally(mapping);
    DuplicateFinder finder(rows, mapping);
    const std::uint64_t found = for_each_contact_row(rows, mapping, [&](const Contact& c, std::uint64_t row_number) {
        tally.add(c, rows[row_number - 1], row_number);
        finder.add(c, row_number);
    });
    return {std::move(tally).report(data_rows, data_rows - found), std::move(finder).report(rows, mapping)};
}

}  // namespace vcf_core
