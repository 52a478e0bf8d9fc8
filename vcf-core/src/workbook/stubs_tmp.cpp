#include "workbook/formats.hpp"
namespace vcf_core {
std::optional<XlsbBook> open_xlsb(std::string_view) { return std::nullopt; }
Result<void> read_xlsb_sheet(XlsbBook&, std::size_t, SheetGrid&) { return {}; }
}
