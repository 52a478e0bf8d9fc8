/*
 * Finds the parts of a zip package through its relationships and reads a sheet's content on
 * demand. Opening goes from the root relationships to the workbook part and then to that part's
 * own relationships, which name the sheets and the shared strings. package_book ends the opening
 * by taking over the archive. The parts list may hold an empty name or missing_part, so a sheet
 * with a broken reference fails when it is read and does not stop the workbook from opening.
 */
#include "workbook/package.hpp"

#include "workbook/xml_reader.hpp"

namespace vcf_core {

// Joins folder and target, then rebuilds the path segment by segment. From "xl/workbook.xml",
// "../docs/a.xml" becomes "xl/../docs/a.xml" and ends as "docs/a.xml". Empty segments and "."
// vanish, and ".." at the root is dropped, so the result has no leading slash.
std::string resolve_target(std::string_view source_part, std::string_view target) {
    std::string base;
    if (target.starts_with('/')) {
        target.remove_prefix(1);
    } else {
        const std::size_t slash = source_part.rfind('/');
        if (slash != std::string_view::npos) base.assign(source_part.substr(0, slash + 1));
    }
    std::vector<std::string> segments;
    auto push = [&](std::string_view segment) {
        if (segment.empty() || segment == ".") return;
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
            return;
        }
        segments.emplace_back(segment);
    };
    const std::string joined = base + std::string(target);
    std::size_t from = 0;
    for (std::size_t slash; (slash = joined.find('/', from)) != std::string::npos; from = slash + 1)
        push(std::string_view(joined).substr(from, slash - from));
    push(std::string_view(joined).substr(from));
    std::string out;
    for (const std::string& segment : segments) {
        if (!out.empty()) out.push_back('/');
        out += segment;
    }
    return out;
}

Result<std::vector<Relationship>> read_relationships(ZipArchive& zip, std::string_view source_part) {
    const std::size_t slash = source_part.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? "" : source_part.substr(0, slash + 1);
    const std::string_view file = slash == std::string_view::npos ? source_part : source_part.substr(slash + 1);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty source part, meaning the
    // package itself, gives "_rels/.rels".
    const std::string rels = std::string(folder) + "_rels/" + std::string(file) + ".rels";
    std::vector<Relationship> out;
    if (!zip.contains(rels)) return out;
    auto text = zip.read(rels);
    if (!text) return std::unexpected(text.error());
    XmlReader xml(*text);
    for (XmlReader::Token token; (token = xml.next()) != XmlReader::Token::done;) {
        if (token != XmlReader::Token::start || xml.name() != "Relationship") continue;
        // An external target is not a part of the package, so it must not be resolved to a part
        // name.
        if (xml.attribute_text("TargetMode") == "External") continue;
        out.push_back({xml.attribute_text("Id"), xml.attribute_text("Type"),
                       resolve_target(source_part, xml.attribute_text("Target"))});
    }
    // Checked after the loop, so malformed XML gives an error and not the relationships gathered
    // before the fault.
    if (xml.failed()) return std::unexpected(CoreError::excel_read("malformed relationships in " + rels));
    return out;
}

bool has_type(const Relationship& relationship, std::string_view kind) {
    const std::string_view type = relationship.type;
    // The slash before kind makes the whole last segment match: a type ending in "/chartsheet" is
    // not a "sheet". The size test comes first because it keeps the index in range.
    return type.size() > kind.size() && type.ends_with(kind) && type[type.size() - kind.size() - 1] == '/';
}

std::string sheet_part(const std::vector<Relationship>& relationships, std::string_view id) {
    for (const Relationship& relationship : relationships) {
        if (relationship.id != id) continue;
        if (has_type(relationship, "chartsheet")) return {};
        return relationship.part;
    }
    return std::string(missing_part);
}

std::optional<std::string> office_document(ZipArchive& zip) {
    auto relationships = read_relationships(zip, "");
    // Unreadable root relationships count as naming no document, which lets read_workbook_part try
    // its fallback.
    if (!relationships) return std::nullopt;
    for (const Relationship& relationship : *relationships)
        if (has_type(relationship, "officeDocument")) return relationship.part;
    return std::nullopt;
}

std::optional<WorkbookPart> read_workbook_part(ZipArchive& zip, const std::string& fallback) {
    WorkbookPart workbook{office_document(zip).value_or(fallback), {}, {}};
    if (!zip.contains(workbook.name)) return std::nullopt;
    auto content = zip.read(workbook.name);
    if (!content) return std::nullopt;
    auto relationships = read_relationships(zip, workbook.name);
    // A part without relationships gives an empty list and passes; only relationships that cannot
    // be read stop here.
    if (!relationships) return std::nullopt;
    workbook.content = std::move(*content);
    workbook.relationships = std::move(*relationships);
    return workbook;
}

PackageBook package_book(ZipArchive& zip, const WorkbookPart& workbook, std::vector<std::string> sheets,
                         std::vector<std::string> parts) {
    // The caller's archive is moved from here, so call this only once the format is certain and
    // nothing else will be read through zip.
    PackageBook book{std::move(zip), std::move(sheets), std::move(parts), {}, {}};
    for (const Relationship& relationship : workbook.relationships)
        if (has_type(relationship, "sharedStrings")) book.shared_strings = relationship.part;
    return book;
}

Result<std::optional<std::string>> read_sheet_part(PackageBook& book, std::size_t index, LoadStrings load_strings) {
    // The index must be below parts.size(). This is a reference into the book, so load_strings
    // must leave parts unchanged.
    const std::string& part = book.parts[index];
    if (part.empty()) return std::nullopt;  // chart sheets hold no cells
    if (part == missing_part) return std::unexpected(CoreError::excel_read("the sheet has no part"));
    if (auto loaded = load_strings(book); !loaded) return std::unexpected(loaded.error());
    auto content = book.zip.read(part);
    if (!content) return std::unexpected(content.error());
    return std::move(*content);
}

}  // namespace vcf_core
