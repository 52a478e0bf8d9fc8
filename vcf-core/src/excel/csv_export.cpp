// The CSV form of a contact table: BOM, ';' between fields, quotes only where
// a field needs them, CR LF after every record.
#include "byte_search.hpp"
#include "excel/row_views.hpp"
#include "vcf_core/excel.hpp"

namespace vcf_core {

namespace {

// An apostrophe first where the value would read as a formula (see
// neutralize_formula); the field is quoted only when it holds ';', '"', CR or LF.
void append_field(std::string& out, std::string_view field, bool neutralize) {
    const bool apostrophe = neutralize && starts_like_formula(field);
    const bool quoted = find_any(field, 0, ';', '"', '\r', '\n') != field.size();
    if (quoted) out += '"';
    if (apostrophe) out += '\'';
    if (!quoted) {
        out += field;
        return;
    }
    for (const char ch : field) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

template <class Fields>
void append_record(std::string& out, const Fields& fields, bool neutralize) {
    bool first = true;
    for (const auto& field : fields) {
        if (!first) out += ';';
        first = false;
        append_field(out, field, neutralize);
    }
    out += "\r\n";
}

}  // namespace

Result<std::string> contacts_to_csv(const std::vector<Contact>& contacts) {
    auto layout = contact_table_layout(contacts);
    if (!layout) return std::unexpected(std::move(layout.error()));

    std::string out = "\xEF\xBB\xBF";
    append_record(out, layout->headers, false);
    std::vector<std::string_view> row;
    for (const Contact& contact : contacts) {
        contact_row_views(*layout, contact, row);
        append_record(out, row, true);
    }
    return out;
}

}  // namespace vcf_core
