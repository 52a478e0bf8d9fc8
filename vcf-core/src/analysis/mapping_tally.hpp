// The mapping analysis, fed one contact at a time so that it can share a
// single pass over the rows with the duplicate search.
#pragma once

#include <cstdint>
#include <vector>

#include "vcf_core/analysis_records.hpp"
#include "vcf_core/records.hpp"
#include "vcf_core/rows.hpp"

namespace vcf_core {

class MappingTally {
public:
    explicit MappingTally(const ColumnMapping& mapping);
    // A contact with content, built from `row` with this mapping (as
    // row_to_contact builds it) but perhaps without its organization and
    // note, the table's row `row_number` (1-based); contacts come in table
    // order.
    void add(const Contact& c, const Row& row, std::uint64_t row_number);
    AnalysisReport report(std::uint64_t data_rows, std::uint64_t skipped) &&;

    struct Tally {
        std::uint64_t count = 0;
        std::vector<std::uint64_t> examples;

        void record(std::uint64_t row_number);
    };

private:
    const ColumnMapping& mapping_;
    std::vector<std::uint64_t> email_columns_;
    std::vector<std::uint64_t> phone_columns_;
    Tally missing_channel_, missing_name_, invalid_email_, suspicious_phone_;
    std::uint64_t contacts_ = 0;
    std::vector<ContactPreview> preview_;
    ContactBuilder preview_builder_;  // the few previews are built whole
};

}  // namespace vcf_core
