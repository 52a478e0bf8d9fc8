// Parts and relationships of the zip packages behind XLSX and XLSB.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"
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

}  // namespace vcf_core
