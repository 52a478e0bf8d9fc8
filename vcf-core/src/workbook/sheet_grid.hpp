// The cells of one sheet as read, kept sparse: memory follows the cells that hold values.
#pragma once

#include <cstdint>
#include <vector>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"
#include "workbook/cells.hpp"

namespace vcf_core {

class SheetGrid {
public:
    // Cells without a value are ignored; a later cell at the same place replaces an earlier one.
    void put(std::uint64_t row, std::uint64_t col, Cell cell);
    // The same cell repeated over a block of rows and columns (ODS repeats).
    void put_block(std::uint64_t row, std::uint64_t rows, std::uint64_t col, std::uint64_t cols, const Cell& cell);

    // The used range as cleaned rows; TooManyRows past one row over the sheet limit.
    Result<std::vector<Row>> rows() &&;

private:
    struct Placed {
        std::uint32_t row;
        std::uint32_t col;
        Cell cell;
    };

    void widen(std::uint64_t first_row, std::uint64_t last_row, std::uint64_t first_col, std::uint64_t last_col);
    void store(std::uint64_t row, std::uint64_t col, Cell cell);
    void compact();

    std::vector<Placed> cells_;
    std::size_t compact_at_ = 1 << 16;
    bool any_ = false;
    // Once the range is known to fail, cells are no longer kept: only the bounds matter then.
    bool keeping_ = true;
    std::uint64_t first_row_ = 0, last_row_ = 0, first_col_ = 0, last_col_ = 0;
};

}  // namespace vcf_core
