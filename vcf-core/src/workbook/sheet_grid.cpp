#include "workbook/sheet_grid.hpp"

#include <algorithm>
#include <utility>

namespace vcf_core {

namespace {

constexpr std::uint64_t max_range_rows = limits::max_sheet_rows + 1;

}  // namespace

void SheetGrid::widen(std::uint64_t first_row, std::uint64_t last_row, std::uint64_t first_col,
                      std::uint64_t last_col) {
    if (!any_) {
        first_row_ = first_row, last_row_ = last_row, first_col_ = first_col, last_col_ = last_col;
        any_ = true;
    } else {
        first_row_ = std::min(first_row_, first_row);
        last_row_ = std::max(last_row_, last_row);
        first_col_ = std::min(first_col_, first_col);
        last_col_ = std::max(last_col_, last_col);
    }
    // A wider range than the table accepts fails whatever else the sheet holds.
    if (keeping_ && (last_row_ - first_row_ >= max_range_rows || last_col_ - first_col_ >= limits::max_columns)) {
        keeping_ = false;
        cells_ = {};
    }
}

void SheetGrid::store(std::uint64_t row, std::uint64_t col, Cell cell) {
    cells_.push_back({static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), std::move(cell)});
    if (cells_.size() >= compact_at_) {
        compact();
        compact_at_ = std::max<std::size_t>(compact_at_, cells_.size() * 2);
    }
}

void SheetGrid::put(std::uint64_t row, std::uint64_t col, Cell cell) {
    if (!holds_value(cell)) return;
    widen(row, row, col, col);
    if (keeping_) store(row, col, std::move(cell));
}

void SheetGrid::put_block(std::uint64_t row, std::uint64_t rows, std::uint64_t col, std::uint64_t cols,
                          const Cell& cell) {
    if (rows == 0 || cols == 0 || !holds_value(cell)) return;
    widen(row, row + rows - 1, col, col + cols - 1);
    for (std::uint64_t r = 0; keeping_ && r < rows; ++r)
        for (std::uint64_t c = 0; keeping_ && c < cols; ++c) store(row + r, col + c, cell);
}

// Sorts by place and keeps the last cell put at each place.
void SheetGrid::compact() {
    std::stable_sort(cells_.begin(), cells_.end(), [](const Placed& a, const Placed& b) {
        return std::pair(a.row, a.col) < std::pair(b.row, b.col);
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const bool last_here = i + 1 == cells_.size() || cells_[i + 1].row != cells_[i].row ||
                               cells_[i + 1].col != cells_[i].col;
        if (last_here) {
            if (kept != i) cells_[kept] = std::move(cells_[i]);
            ++kept;
        }
    }
    cells_.resize(kept);
}

Result<std::vector<Row>> SheetGrid::rows() && {
    if (!any_) return std::vector<Row>{};
    if (last_row_ - first_row_ >= max_range_rows) return std::unexpected(CoreError::too_many_rows(limits::max_sheet_rows));
    // The table refuses a range this wide anyway; building it first could take gigabytes.
    if (last_col_ - first_col_ >= limits::max_columns)
        return std::unexpected(CoreError::invalid_input("too many columns (maximum 256)"));
    compact();
    const std::size_t width = last_col_ - first_col_ + 1;
    std::vector<Row> out;
    out.reserve(last_row_ - first_row_ + 1);
    std::vector<Cell> line(width);
    auto next = cells_.begin();
    for (std::uint64_t row = first_row_; row <= last_row_; ++row) {
        std::fill(line.begin(), line.end(), Cell{});
        for (; next != cells_.end() && next->row == row; ++next) line[next->col - first_col_] = std::move(next->cell);
        out.push_back(sheet_row_cells(line));
    }
    return out;
}

}  // namespace vcf_core
