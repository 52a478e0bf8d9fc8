#include "workbook/sheet_grid.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "table/table_assembly.hpp"
#include "vcf_core/text.hpp"

namespace vcf_core {

namespace {

constexpr std::uint64_t max_range_rows = limits::max_sheet_rows + 1;
// Far above any real contact sheet; a few repeated long texts could otherwise ask for gigabytes.
constexpr std::size_t max_built_bytes = std::size_t{256} << 20;

template <class Value>
std::string value_text(const Value& value) {
    return std::visit([](auto v) { return cell_text(Cell(v)); }, value);
}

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
    // A range that the table refuses anyway fails whatever else the sheet holds.
    if (keeping_ && (last_row_ - first_row_ >= max_range_rows || last_col_ - first_col_ >= limits::max_columns)) {
        keeping_ = false;
        cells_ = {};
    }
}

void SheetGrid::put_block(std::uint64_t row, std::uint64_t rows, std::uint64_t col, std::uint64_t cols, Cell cell) {
    if (const auto* text = std::get_if<std::string>(&cell)) return put_text(row, rows, col, cols, *text);
    if (const auto* iso = std::get_if<IsoText>(&cell)) return put_text(row, rows, col, cols, iso->text);
    // Every other kind is a value of its own, or none.
    const Value value = std::visit(
        [](const auto& v) -> Value {
            if constexpr (std::is_convertible_v<decltype(v), Value>) return v;
            else return {};
        },
        cell);
    if (!std::holds_alternative<std::monostate>(value)) place(row, rows, col, cols, value, {}, false);
}

void SheetGrid::put_text(std::uint64_t row, std::uint64_t rows, std::uint64_t col, std::uint64_t cols,
                         std::string_view text) {
    std::string scratch;
    const std::string_view cleaned = clean_text_view(text, limits::max_cell_chars, scratch);
    if (!cleaned.empty()) place(row, rows, col, cols, {}, cleaned, false);
}

void SheetGrid::put_shared(std::uint64_t row, std::uint64_t col, std::string_view text) {
    if (!text.empty()) place(row, 1, col, 1, {}, text, true);  // cleaned already: empty means no value
}

void SheetGrid::place(std::uint64_t row, std::uint64_t rows, std::uint64_t col, std::uint64_t cols, Value value,
                      std::string_view text, bool shared) {
    if (row >= max_sheet_row || col >= max_sheet_col) return;
    rows = std::min(rows, max_sheet_row - row);
    cols = std::min(cols, max_sheet_col - col);
    if (rows == 0 || cols == 0) return;
    widen(row, row + rows - 1, col, col + cols - 1);
    if (!keeping_) return;
    if (rows != 1 || cols != 1 ||
        (!cells_.empty() &&
         std::pair<std::uint64_t, std::uint64_t>(cells_.back().row, cells_.back().col) >= std::pair(row, col)))
        in_order_ = false;
    cells_.push_back({static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(rows),
                      static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(cols), order_++, value,
                      shared ? text : texts_.keep(text)});
    if (!in_order_ && cells_.size() >= compact_at_) {
        compact();
        compact_at_ = std::max<std::size_t>(compact_at_, cells_.size() * 2);
    }
}

// Of the cells put at the same place with the same extent, keeps the last.
// Sorting indices, not cells: cheaper, and GCC 12 misjudges sorted variants as uninitialised.
void SheetGrid::compact() {
    auto place = [](const Placed& p) { return std::tie(p.row, p.col, p.rows, p.cols); };
    std::vector<std::size_t> index(cells_.size());
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
    std::sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        return std::tuple(place(cells_[a]), cells_[a].order) < std::tuple(place(cells_[b]), cells_[b].order);
    });
    std::deque<Placed> kept;
    TextBlocks texts;  // only the texts of the cells kept: what was replaced leaves no trace
    for (std::size_t k = 0; k < index.size(); ++k) {
        if (k + 1 < index.size() && place(cells_[index[k + 1]]) == place(cells_[index[k]])) continue;
        Placed p = cells_[index[k]];
        p.text = texts.keep(p.text);
        kept.push_back(p);
    }
    cells_ = std::move(kept);
    texts_ = std::move(texts);
}

Result<std::vector<Row>> SheetGrid::rows() && {
    if (!any_) return std::vector<Row>{};
    if (last_row_ - first_row_ >= max_range_rows)
        return std::unexpected(CoreError::too_many_rows(limits::max_sheet_rows));
    // The table refuses a range this wide anyway; building it first could take gigabytes.
    if (last_col_ - first_col_ >= limits::max_columns) return std::unexpected(too_many_columns());
    // The cells by row, in the order they were put; cells that came in reading order already are.
    if (!in_order_) compact();
    std::vector<const Placed*> by_row;
    by_row.reserve(cells_.size());
    for (const Placed& p : cells_) by_row.push_back(&p);
    if (!in_order_)
        std::sort(by_row.begin(), by_row.end(), [](const Placed* a, const Placed* b) {
            return std::pair(a->row, a->order) < std::pair(b->row, b->order);
        });
    const std::size_t width = last_col_ - first_col_ + 1;
    const Placed empty{};
    std::vector<const Placed*> line(width);
    std::vector<const Placed*> active;  // blocks covering the current row, in the order they were put
    std::vector<Row> out;
    out.reserve(last_row_ - first_row_ + 1);
    // All rows share one buffer: a few allocations for the sheet instead of several a row.
    auto cells = std::make_shared<Row::Cells>();
    std::size_t single_bytes = 0;
    for (const Placed& p : cells_)
        if (p.rows == 1 && p.cols == 1) single_bytes += p.text.size();
    cells->text.reserve(std::min(single_bytes, max_built_bytes));
    cells->spans.reserve((last_row_ - first_row_ + 1) * width);  // every row is `width` cells
    std::unordered_map<std::uint64_t, std::string> written;      // the text of each repeated value, by its order
    std::string number;
    std::size_t built = 0;
    auto next = by_row.cbegin();
    for (std::uint64_t row = first_row_; row <= last_row_; ++row) {
        std::erase_if(active, [&](const Placed* p) {
            const bool ended = p->row + std::uint64_t{p->rows} <= row;
            if (ended && !written.empty()) written.erase(p->order);
            return ended;
        });
        const std::size_t old = active.size();
        for (; next != by_row.cend() && (*next)->row == row; ++next) active.push_back(*next);
        if (old != 0 && active.size() != old)
            std::inplace_merge(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(old), active.end(),
                               [](const Placed* a, const Placed* b) { return a->order < b->order; });
        std::fill(line.begin(), line.end(), &empty);
        for (const Placed* p : active)
            for (std::uint64_t c = p->col; c < p->col + std::uint64_t{p->cols}; ++c) line[c - first_col_] = p;
        const std::size_t first = cells->spans.size();
        for (const Placed* p : line) {
            std::string_view text = p->text;  // a text cell's; empty for the empty cell and for values
            if (std::holds_alternative<std::monostate>(p->value)) {
                // a text, or no cell
            } else if (p->rows == 1 && p->cols == 1) {
                number = value_text(p->value);
                text = number;
            } else {
                // A repeated value is written once, however many places it covers.
                auto [at, added] = written.try_emplace(p->order);
                if (added) at->second = value_text(p->value);
                text = at->second;
            }
            cells->push_back(text);
            built += text.size();
        }
        if (built > max_built_bytes) return std::unexpected(CoreError::excel_read("sheet too large to read"));
        out.emplace_back(cells, first, width);
    }
    return out;
}

}  // namespace vcf_core
