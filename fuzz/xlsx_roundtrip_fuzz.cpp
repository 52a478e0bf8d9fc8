// Random contacts, shaped as the readers shape them, through contacts_to_xlsx and
// back through the workbook reader must give the cells that were written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vcf_core/excel.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/utf8.hpp"
#include "vcf_core/workbook.hpp"

using namespace vcf_core;

namespace {

// Contacts are separated by 0x02, their fields by 0x01.
std::vector<std::string> split(std::string_view bytes, char separator, std::size_t most) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Pieces past the limit are dropped, not joined to the last one: "a,b,c" split at ',' with a
    // limit of 2 gives "a" and "b". Empty input still gives one empty piece.
    while (out.size() < most) {
        const std::size_t end = bytes.find(separator, start);
        out.emplace_back(bytes.substr(start, end == std::string_view::npos ? bytes.npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Invalid UTF-8 becomes an empty field, and control characters go before the limit is applied, so
// they use up none of it.
std::string field(const std::string& raw, std::size_t limit) {
    return clean_text(utf8::is_valid(raw) ? strip_control_chars(raw) : std::string(), limit);
}

Contact contact_of(std::string_view bytes) {
    auto f = split(bytes, '\x01', 11);
    // Short input gives fewer pieces; the padding with empty strings makes every index up to f[10]
    // valid.
    f.resize(11);
    Contact c;
    c.first_name = field(f[0], limits::max_name_chars);
    c.last_name = field(f[1], limits::max_name_chars);
    c.full_name = field(f[2], limits::max_name_chars);
    add_phone(c, field(f[3], limits::max_cell_chars), digits_only(f[4]));
    add_phone(c, field(f[5], limits::max_cell_chars), digits_only(f[6]));
    add_email(c, field(f[7], limits::max_cell_chars));
    add_email(c, field(f[8], limits::max_cell_chars));
    c.organization = field(f[9], limits::max_name_chars);
    c.note = field(f[10], limits::max_note_chars);
    finalize_names(c);
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Contact> contacts;
    // At most eight contacts are built. Those without content are left out here, so each one kept
    // must come back as a row.
    for (const std::string& part : split(std::string_view(reinterpret_cast<const char*>(data), size), '\x02', 8)) {
        Contact c = contact_of(part);
        if (has_content(c)) contacts.push_back(std::move(c));
    }
    if (contacts.empty()) return 0;

    const auto bytes = contacts_to_xlsx(contacts);
    if (!bytes) std::abort();
    const auto layout = contact_table_layout(contacts);
    // Row 0 of the expected table is the header row, as the reader returns it, so data rows start
    // at index 1.
    std::vector<Row> want{Row(layout->headers)};
    // Picks the columns whose text is expected in neutralized form. Column 3 and those headed like
    // "Phone 2" are expected as they are, so this rule has to agree with what contacts_to_xlsx
    // writes.
    const auto neutral = [&](std::size_t j) { return j != 3 && !layout->headers[j].starts_with("Phone "); };
    for (const Contact& c : contacts) {
        std::vector<std::string> values = contact_row_values(*layout, c);
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (neutral(j)) values[j] = neutralize_formula(values[j]);
            // The cut comes after neutralizing, so anything that step adds counts towards the cell
            // limit too.
            values[j] = clean_text(values[j], limits::max_cell_chars);
        }
        want.emplace_back(values);
    }
    const auto read = read_spreadsheet(*bytes, 0);
    if (!read || read->sheets != std::vector<std::string>{"Contacts"} || read->rows != want) {
        std::fprintf(stderr, "round trip changed the table: %s\n",
                     read ? "cells differ" : read.error().message().c_str());
        // A failed read skips this loop, as there are no rows to compare. Running to the larger
        // count also reports rows that only one side has.
        for (std::size_t i = 0; read && i < std::max(want.size(), read->rows.size()); ++i) {
            const Row none;
            const Row& a = i < want.size() ? want[i] : none;
            const Row& b = i < read->rows.size() ? read->rows[i] : none;
            for (std::size_t j = 0; j < std::max(a.size(), b.size()); ++j) {
                const std::string x(j < a.size() ? a[j] : "<none>"), y(j < b.size() ? b[j] : "<none>");
                if (x != y) std::fprintf(stderr, "row %zu col %zu: [%s] -> [%s]\n", i, j, x.c_str(), y.c_str());
            }
        }
        std::abort();
    }
    return 0;
}
