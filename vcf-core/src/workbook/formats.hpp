// The four workbook formats: each opens from the bytes (empty when they are not of that
// format) and reads one sheet into a grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"
#include "workbook/package.hpp"
#include "workbook/sheet_grid.hpp"
#include "workbook/string_table.hpp"

namespace vcf_core {

struct XlsBook {
    std::string stream;  // the Workbook stream of the compound file
    bool biff5 = false;
    std::uint16_t codepage = 1252;
    std::vector<std::string> sheets;
    std::vector<std::uint32_t> offsets;  // substream start of each sheet
    std::vector<bool> charts;
    StringTable shared_strings;
};

struct XlsxBook : PackageBook {};
struct XlsbBook : PackageBook {};

// content.xml holds every sheet, so the one wanted is read while the sheets are listed.
struct OdsBook {
    std::vector<std::string> sheets;
    SheetGrid wanted;
};

std::optional<XlsBook> open_xls(std::string_view bytes);
Result<void> read_xls_sheet(const XlsBook& book, std::size_t index, SheetGrid& grid);

// The zip formats try the one archive in turn; it moves into the book of the format that opens.
std::optional<XlsxBook> open_xlsx(ZipArchive& zip);
Result<void> read_xlsx_sheet(XlsxBook& book, std::size_t index, SheetGrid& grid);

std::optional<XlsbBook> open_xlsb(ZipArchive& zip);
Result<void> read_xlsb_sheet(XlsbBook& book, std::size_t index, SheetGrid& grid);

std::optional<OdsBook> open_ods(ZipArchive& zip, std::size_t wanted);
// Hands on the sheet read when the book was opened.
Result<void> read_ods_sheet(OdsBook& book, SheetGrid& grid);

}  // namespace vcf_core
