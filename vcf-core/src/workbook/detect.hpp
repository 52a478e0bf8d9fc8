// An opened workbook of any of the four formats.
#pragma once

#include <optional>
#include <string_view>
#include <variant>

#include "workbook/formats.hpp"

namespace vcf_core {

using Workbook = std::variant<XlsBook, XlsxBook, XlsbBook, OdsBook>;

// Tries XLS, XLSX, XLSB and ODS in this order; empty when none opens. `sheet` is the sheet
// that read_sheet will be asked for: an ODS workbook reads it while it lists its sheets.
std::optional<Workbook> open_workbook(std::string_view bytes, std::size_t sheet);
const std::vector<std::string>& sheet_names(const Workbook& book);
Result<void> read_sheet(Workbook& book, std::size_t index, SheetGrid& grid);

}  // namespace vcf_core
