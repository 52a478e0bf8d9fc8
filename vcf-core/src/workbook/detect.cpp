// Recognising the workbook format from the content alone.
#include "workbook/detect.hpp"

namespace vcf_core {

std::optional<Workbook> open_workbook(std::string_view bytes, std::size_t sheet) {
    if (auto book = open_xls(bytes)) return Workbook(std::move(*book));
    // The order matters: XLSX, XLSB and ODS are all zip packages and each opener checks its own main part.
    // The archive is opened once; each format reads it under a budget of its own, as if it were alone.
    auto zip = ZipArchive::open(bytes);
    if (!zip) return std::nullopt;
    if (auto book = open_xlsx(*zip)) return Workbook(std::move(*book));
    zip->restart_budget();
    if (auto book = open_xlsb(*zip)) return Workbook(std::move(*book));
    zip->restart_budget();
    if (auto book = open_ods(*zip, sheet)) return Workbook(std::move(*book));
    return std::nullopt;
}

const std::vector<std::string>& sheet_names(const Workbook& book) {
    return std::visit([](const auto& b) -> const std::vector<std::string>& { return b.sheets; }, book);
}

Result<void> read_sheet(Workbook& book, std::size_t index, SheetGrid& grid) {
    struct Reader {
        std::size_t index;
        SheetGrid& grid;
        Result<void> operator()(XlsBook& b) const { return read_xls_sheet(b, index, grid); }
        Result<void> operator()(XlsxBook& b) const { return read_xlsx_sheet(b, index, grid); }
        Result<void> operator()(XlsbBook& b) const { return read_xlsb_sheet(b, index, grid); }
        Result<void> operator()(OdsBook& b) const { return read_ods_sheet(b, grid); }
    };
    return std::visit(Reader{index, grid}, book);
}

}  // namespace vcf_core
