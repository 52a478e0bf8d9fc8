/*
 * Each open function reports that the bytes are not its format by returning nullopt, and each
 * sheet reader succeeds without putting a cell into the grid.
 */
#include "workbook/formats.hpp"
namespace vcf_core {
std::optional<XlsBook> open_xls(std::string_view) { return std::nullopt; }
Result<void> read_xls_sheet(const XlsBook&, std::size_t, SheetGrid&) { return {}; }
std::optional<XlsbBook> open_xlsb(std::string_view) { return std::nullopt; }
Result<void> read_xlsb_sheet(XlsbBook&, std::size_t, SheetGrid&) { return {}; }
std::optional<OdsBook> open_ods(std::string_view) { return std::nullopt; }
Result<void> read_ods_sheet(const OdsBook&, std::size_t, SheetGrid&) { return {}; }
}
