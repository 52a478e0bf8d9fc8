// The cells of one sheet as read, kept sparse: memory follows the cells the file holds,
// and a repeated cell is kept once with its repeat counts.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"
#include "workbook/cells.hpp"
#include "workbook/text_blocks.hpp"

namespace vcf_core {

// Largest sheet the formats allow; positions past it are dropped.
inline constexpr std::uint64_t max_sheet_row = 1'048'576;
inline constexpr std::uint64_t max_sheet_col = 16'384;

class SheetGrid {
public:
    // Cells without a value are ignored; a later cell at the same place replaces an earlier one.
    // Which cells make the used range, in every format: a cell holds a value unless it is empty
    // (formatting only, or a formula without a stored result) or text that cleaning leaves
    // empty. Texts are cleaned here, once.
    void put(std::uint64_t row, std::uint64_t col, Cell cell) { put_block(row, 1, col, 1, std::move(cell)); }
    // One cell repeated over a block of rows and columns.
    void put_block(std::uint64_t row, std::uint64_t rows, std::uint64_t col, std::uint64_t cols, Cell cell);
    // A text cell, taken as put_block takes a text, without a Cell of its own.
    void put_text(std::uint64_t row, std::uint64_t col, std::string_view text) { put_text(row, 1, col, 1, text); }
    // A text cell that refers to a shared string, already cleaned; the text must outlive rows().
    void put_shared(std::uint64_t row, std::uint64_t col, std::string_view text);

    // The used range as cleaned rows. Fails with TooManyRows past one row over the sheet limit,
    // with the table's width refusal past its column limit, and when the texts would be huge.
    Result<std::vector<Row>> rows() &&;

private:
    // What a cell holds when it is no text.
    using Value = std::variant<std::monostate, std::int64_t, double, bool, CellError>;
    // Plain data: a cell's text lives in `texts_` or among the shared strings.
    struct Placed {
        std::uint32_t row, rows, col, cols;
        std::uint64_t order;
        Value value;
        std::string_view text;  // the cleaned text, for a cell whose value is empty
    };

    void put_text(std::uint64_t row, std::uint64_t rows, std::uint64_t col, std::uint64_t cols, std::string_view text);
    void place(std::uint64_t row, std::uint64_t rows, std::uint64_t col, std::uint64_t cols, Value value,
               std::string_view text, bool shared);

    void widen(std::uint64_t first_row, std::uint64_t last_row, std::uint64_t first_col, std::uint64_t last_col);
    void compact();

    std::deque<Placed> cells_;  // grows without moving what it holds
    TextBlocks texts_;          // the cleaned texts of the cells that are no shared strings
    std::uint64_t order_ = 0;
    std::size_t compact_at_ = 1 << 16;
    bool any_ = false;
    // Once the range is known to fail, cells are no longer kept: only the bounds matter then.
    bool keeping_ = true;
    // Single cells put in reading order, as most writers write them, need neither compacting nor sorting.
    bool in_order_ = true;
    std::uint64_t first_row_ = 0, last_row_ = 0, first_col_ = 0, last_col_ = 0;
};

}  // namespace vcf_core
