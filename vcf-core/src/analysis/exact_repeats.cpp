/*
 * Finds table rows that repeat an earlier row and builds tables without them. Rows are hashed into
 * a FirstSeen set that holds only item numbers, so a full row comparison confirms each hash match.
 * The indices collected from a whole table are 0-based and are the ones the row-removing functions
 * expect.
 */
#include <algorithm>
#include <string_view>
#include <vector>

#include "analysis/first_seen.hpp"
#include "analysis/repeats.hpp"
#include "vcf_core/analysis.hpp"
#include "vcf_core/rows.hpp"
#include "vcf_core/text.hpp"

namespace vcf_core {

namespace {

std::uint64_t row_hash(const Row& row) {
    // Starting from the cell count and chaining the hash makes cell order matter; a collision
    // costs only an extra comparison.
    std::uint64_t h = row.size();
    for (const std::string_view cell : row) h = text_hash(cell, h);
    return h;
}

// Table indices of data rows equal to an earlier data row, ascending,
// whether or not they yield a contact.
std::vector<std::size_t> repeated_rows(std::span<const Row> rows) {
    std::vector<std::size_t> repeated;
    FirstSeen seen(rows.size());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Cell for cell, byte for byte; rows of different lengths differ.
        auto same = [&](std::uint32_t earlier) { return rows[earlier] == rows[i]; };
        const auto index = static_cast<std::uint32_t>(i);
        // With equal rows at 1, 3 and 4, the lookups return 1 each time, so 3 and 4 are recorded.
        if (seen.find_or_add(row_hash(rows[i]), index, same) != index) repeated.push_back(i);
    }
    return repeated;
}

}  // namespace

std::uint64_t repeats_among(std::span<const Row> rows, std::span<const std::size_t> candidates) {
    std::uint64_t count = 0;
    FirstSeen seen(candidates.size());
    for (std::size_t n = 0; n < candidates.size(); ++n) {
        const Row& row = rows[candidates[n]];
        // The set files positions in `candidates`, not table indices, hence the double lookup.
        auto same = [&](std::uint32_t earlier) { return rows[candidates[earlier]] == row; };
        const auto index = static_cast<std::uint32_t>(n);
        count += seen.find_or_add(row_hash(row), index, same) != index;
    }
    return count;
}

std::set<std::uint64_t> exact_repeat_rows(std::span<const Row> rows, const ColumnMapping& mapping) {
    std::set<std::uint64_t> repeats;
    ContactBuilder builder(mapping);  // the mapping's columns sorted out once, not per row
    // Repeated rows without contact content are left out, so they stay in the table.
    for (const std::size_t i : repeated_rows(rows))
        if (has_content(builder.build(rows[i]))) repeats.insert(i);
    return repeats;
}

namespace {

template <typename Rows, typename Take>
std::vector<Row> kept_rows(Rows& rows, const std::set<std::uint64_t>& indices, Take take) {
    std::vector<Row> kept;
    // The min keeps the unsigned subtraction from wrapping when there are more indices than rows.
    kept.reserve(rows.size() - std::min(indices.size(), rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!indices.contains(i)) kept.push_back(take(rows[i]));
    return kept;
}

}  // namespace

std::vector<Row> rows_without_repeats(std::span<const Row> rows, const std::set<std::uint64_t>& indices) {
    return kept_rows(rows, indices, [](const Row& row) { return row; });
}

std::vector<Row> rows_without_repeats(std::vector<Row>&& rows, const std::set<std::uint64_t>& indices) {
    std::vector<Row> kept = kept_rows(rows, indices, [](Row& row) { return std::move(row); });
    // Drops the moved-from rows along with the repeats, leaving the caller's vector empty.
    rows.clear();
    return kept;
}

}  // namespace vcf_core
