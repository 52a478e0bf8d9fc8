// Parts and relationships of the zip packages behind XLSX and XLSB.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"
#include "workbook/string_table.hpp"
#include "workbook/zip_archive.hpp"

namespace vcf_core {

struct Relationship {
    std::string id;
    std::string type;
    std::string part;  // the target as a part name inside the package
};

// A relative target is taken from the source part's folder, an absolute one from the package root.
std::string resolve_target(std::string_view source_part, std::string_view target);
// The relationships of a part; none when it has no relationships part.
Result<std::vector<Relationship>> read_relationships(ZipArchive& zip, std::string_view source_part);
// Whether a relationship type names this kind ("worksheet", "sharedStrings", …).
bool has_type(const Relationship& relationship, std::string_view kind);
// A sheet's part by its relationship id: empty for a chart sheet, which holds no cells, and
// `missing_part` when no relationship has the id (the sheet then fails when read).
inline constexpr std::string_view missing_part = "?";
std::string sheet_part(const std::vector<Relationship>& relationships, std::string_view id);
// The workbook part that the package's root relationships point to.
std::optional<std::string> office_document(ZipArchive& zip);

// What XLSX and XLSB share: the sheets a workbook part lists and the parts that hold them.
struct PackageBook {
    ZipArchive zip;
    std::vector<std::string> sheets;
    std::vector<std::string> parts;  // empty for sheets that hold no cells (charts)
    std::string shared_strings;      // part name, empty when none
    StringTable strings;             // loaded when a sheet is read
};

// The workbook part (the one the root relationships name, else `fallback`) with its
// relationships; none when the package has no such part.
struct WorkbookPart {
    std::string name;
    std::string content;
    std::vector<Relationship> relationships;
};
std::optional<WorkbookPart> read_workbook_part(ZipArchive& zip, const std::string& fallback);
// The book of an opened package: the archive moves into it, with the shared strings part
// that the workbook part names.
PackageBook package_book(ZipArchive& zip, const WorkbookPart& workbook, std::vector<std::string> sheets,
                         std::vector<std::string> parts);

// The content of a sheet's part, after the shared strings are loaded; none for a chart sheet.
using LoadStrings = Result<void> (*)(PackageBook& book);
Result<std::optional<std::string>> read_sheet_part(PackageBook& book, std::size_t index, LoadStrings load_strings);

}  // namespace vcf_core
