#include <string_view>
#include <unordered_set>

#include "vcf_core/analysis.hpp"
#include "vcf_core/text.hpp"

namespace vcf_core {

namespace {

struct RowHash {
    std::size_t operator()(const Row* row) const noexcept {
        std::size_t h = row->size();
        for (const std::string_view cell : *row)
            h ^= std::hash<std::string_view>{}(cell) + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        return h;
    }
};

// Cell for cell, byte for byte; rows of different lengths differ.
struct RowEqual {
    bool operator()(const Row* a, const Row* b) const noexcept { return *a == *b; }
};

}  // namespace

std::set<std::uint64_t> exact_repeat_rows(std::span<const Row> rows, const ColumnMapping& mapping) {
    std::set<std::uint64_t> repeats;
    std::unordered_set<const Row*, RowHash, RowEqual> seen;
    seen.reserve(rows.size());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (seen.insert(&rows[i]).second) continue;
        if (has_content(row_to_contact(rows[i], mapping))) repeats.insert(i);
    }
    return repeats;
}

std::vector<Row> rows_without_repeats(std::span<const Row> rows, const std::set<std::uint64_t>& indices) {
    std::vector<Row> kept;
    kept.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!indices.contains(i)) kept.push_back(rows[i]);
    return kept;
}

}  // namespace vcf_core
