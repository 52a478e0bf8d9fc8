#include "vcf_core/rows.hpp"

#include <array>
#include <string_view>

#include "analysis/cells.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"

namespace vcf_core {

namespace {

constexpr std::size_t kind_count = column_kind_names.size();

// Of several columns of one kind, the lowest one that is not blank.
std::array<std::string_view, kind_count> chosen_cells(const Row& row, const ColumnMapping& mapping) {
    std::array<std::string_view, kind_count> chosen{};
    std::array<bool, kind_count> found{};
    for (const auto& [column, kind] : mapping) {
        const auto k = static_cast<std::size_t>(kind);
        if (found[k]) continue;
        const std::string_view cell = cell_at(row, column);
        if (trim(cell).empty()) continue;
        chosen[k] = cell;
        found[k] = true;
    }
    return chosen;
}

void add_phones(Contact& contact, const Row& row, const ColumnMapping& mapping) {
    // The k-th phone column pairs with the k-th extension column.
    auto extension = mapping.begin();
    for (const auto& [column, kind] : mapping) {
        if (kind != ColumnKind::phone) continue;
        const std::string phone = clean_text(cell_at(row, column), limits::max_cell_chars);
        while (extension != mapping.end() && extension->second != ColumnKind::extension) ++extension;
        std::string_view extension_text;
        if (extension != mapping.end()) {
            extension_text = cell_at(row, extension->first);
            ++extension;
        }
        add_phone(contact, phone, extension_text);
    }
}

}  // namespace

Contact row_to_contact(const Row& row, const ColumnMapping& mapping) {
    const auto chosen = chosen_cells(row, mapping);
    auto chosen_text = [&](ColumnKind kind, std::size_t limit) {
        return clean_text(chosen[static_cast<std::size_t>(kind)], limit);
    };
    Contact contact;
    contact.first_name = chosen_text(ColumnKind::first_name, limits::max_name_chars);
    contact.last_name = chosen_text(ColumnKind::last_name, limits::max_name_chars);
    contact.full_name = chosen_text(ColumnKind::full_name, limits::max_name_chars);
    contact.organization = chosen_text(ColumnKind::organization, limits::max_name_chars);
    contact.note = chosen_text(ColumnKind::note, limits::max_note_chars);
    add_phones(contact, row, mapping);
    for (const auto& [column, kind] : mapping)
        if (kind == ColumnKind::email) add_email(contact, clean_text(cell_at(row, column), limits::max_cell_chars));
    finalize_names(contact);
    return contact;
}

MappedRows rows_to_contacts(std::span<const Row> rows, const ColumnMapping& mapping) {
    MappedRows mapped;
    mapped.data_rows = rows.empty() ? 0 : rows.size() - 1;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        Contact contact = row_to_contact(rows[i], mapping);
        if (has_content(contact))
            mapped.contacts.push_back(ContactRow{std::move(contact), i + 1});
        else
            ++mapped.skipped;
    }
    return mapped;
}

std::vector<Contact> contacts_from_rows(std::vector<ContactRow> rows) {
    std::vector<Contact> contacts;
    contacts.reserve(rows.size());
    for (ContactRow& row : rows) contacts.push_back(std::move(row.contact));
    return contacts;
}

}  // namespace vcf_core
