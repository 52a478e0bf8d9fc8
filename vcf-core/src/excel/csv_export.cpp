// The CSV form of a contact table: BOM, ';' between fields, quotes only where
// a field needs them, CR LF after every record.
#include "vcf_core/excel.hpp"

namespace vcf_core {

namespace {

void append_field(std::string& out, std::string_view field) {
    if (field.find_first_of(";\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char ch : field) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

template <class Fields>
void append_record(std::string& out, const Fields& fields) {
    bool first = true;
    for (const auto& field : fields) {
        if (!first) out += ';';
        first = false;
        append_field(out, field);
    }
    out += "\r\n";
}

}  // namespace

Result<std::string> contacts_to_csv(const std::vector<Contact>& contacts) {
    auto layout = contact_table_layout(contacts);
    if (!layout) return std::unexpected(std::move(layout.error()));

    std::string out = "\xEF\xBB\xBF";
    append_record(out, layout->headers);
    std::vector<std::string> record;
    for (const Contact& contact : contacts) {
        record = contact_row_values(*layout, contact);
        for (std::string& value : record) value = neutralize_formula(value);
        append_record(out, record);
    }
    return out;
}

}  // namespace vcf_core
