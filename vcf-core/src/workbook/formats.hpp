// The four workbook formats: each opens from the bytes (empty when they are not of that
// format) and reads one sheet into a grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"
#include "workbook/sheet_grid.hpp"
#include "workbook/string_table.hpp"
#include "workbook/zip_archive.hpp"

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

struct XlsxBook {
    ZipArchive zip;
    std::vector<std::string> sheets;
    std::vector<std::string> parts;  // empty for sheets that hold no cells (charts)
    std::string shared_strings;      // part name, empty when none
    StringTable strings;             // loaded when a sheet is read
};

struct XlsbBook {
    ZipArchive zip;
    std::vector<std::string> sheets;
    std::vector<std::string> parts;
    std::string shared_strings;
    StringTable strings;
};

struct OdsBook {
    std::string content;  // content.xml
    std::vector<std::string> sheets;
};

std::optional<XlsBook> open_xls(std::string_view bytes);
Result<void> read_xls_sheet(const XlsBook& book, std::size_t index, SheetGrid& grid);

std::optional<XlsxBook> open_xlsx(std::string_view bytes);
Result<void> read_xlsx_sheet(XlsxBook& book, std::size_t index, SheetGrid& grid);

std::optional<XlsbBook> open_xlsb(std::string_view bytes);
Result<void> read_xlsb_sheet(XlsbBook& book, std::size_t index, SheetGrid& grid);

std::optional<OdsBook> open_ods(std::string_view bytes);
Result<void> read_ods_sheet(const OdsBook& book, std::size_t index, SheetGrid& grid);


}  // namespace vcf_core
