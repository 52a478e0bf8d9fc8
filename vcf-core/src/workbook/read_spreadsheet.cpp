/*
 * Reads one sheet, chosen by its zero-based index, by detecting the format, filling a grid and
 * turning that grid into rows; a failure at any step ends the read with its error.
 */
#include "vcf_core/workbook.hpp"

#include "workbook/detect.hpp"

namespace vcf_core {

Result<Spreadsheet> read_spreadsheet(std::string_view content, std::uint64_t sheet) {
    auto book = open_workbook(content, static_cast<std::size_t>(sheet));
    if (!book) return std::unexpected(CoreError::excel_read("Cannot detect file format"));
    Spreadsheet out;
    out.sheets = sheet_names(*book);
    // Must precede read_sheet, which passes the index on.
    if (sheet >= out.sheets.size()) return std::unexpected(CoreError::invalid_input("sheet does not exist"));
    SheetGrid grid;
    if (auto read = read_sheet(*book, static_cast<std::size_t>(sheet), grid); !read)
        return std::unexpected(read.error());
    // rows() may only be called on an rvalue, hence the move.
    auto rows = std::move(grid).rows();
    if (!rows) return std::unexpected(rows.error());
    out.rows = std::move(*rows);
    return out;
}

}  // namespace vcf_core
