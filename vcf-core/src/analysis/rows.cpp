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
using KindColumns = ContactBuilder::KindColumns;

KindColumns kind_columns(const ColumnMapping& mapping) {
    KindColumns columns;
    for (std::size_t k = 0; k < kind_count; ++k) columns[k] = columns_of(mapping, static_cast<ColumnKind>(k));
    return columns;
}

const std::vector<std::uint64_t>& of_kind(const KindColumns& columns, ColumnKind kind) {
    return columns[static_cast<std::size_t>(kind)];
}

// Of several columns of one kind, the lowest one that is not blank.
std::string_view chosen_cell(const Row& row, const std::vector<std::uint64_t>& columns) {
    for (const std::uint64_t column : columns) {
        const std::string_view cell = cell_at(row, column);
        if (!trim(cell).empty()) return cell;
    }
    return {};
}

// Fills the contact from the row. It may be one used for an earlier row:
// every field is set or emptied, and the texts keep their room. `scratch`
// is reused too, so cleaning a cell copies nothing unless it holds NUL or CR.
void fill_contact(Contact& contact, const Row& row, const KindColumns& columns, std::string& scratch) {
    auto set_chosen = [&](std::string& field, ColumnKind kind, std::size_t limit) {
        field.assign(clean_text_view(chosen_cell(row, of_kind(columns, kind)), limit, scratch));
    };
    set_chosen(contact.first_name, ColumnKind::first_name, limits::max_name_chars);
    set_chosen(contact.last_name, ColumnKind::last_name, limits::max_name_chars);
    set_chosen(contact.full_name, ColumnKind::full_name, limits::max_name_chars);
    set_chosen(contact.organization, ColumnKind::organization, limits::max_name_chars);
    set_chosen(contact.note, ColumnKind::note, limits::max_note_chars);
    contact.phone.clear();
    contact.extension.clear();
    contact.phones.clear();
    contact.email.clear();
    contact.emails.clear();

    // The k-th phone column pairs with the k-th extension column.
    const std::vector<std::uint64_t>& phones = of_kind(columns, ColumnKind::phone);
    const std::vector<std::uint64_t>& extensions = of_kind(columns, ColumnKind::extension);
    for (std::size_t k = 0; k < phones.size(); ++k) {
        const std::string_view phone = clean_text_view(cell_at(row, phones[k]), limits::max_cell_chars, scratch);
        const std::string_view extension = k < extensions.size() ? cell_at(row, extensions[k]) : std::string_view();
        add_phone(contact, phone, extension);
    }
    for (const std::uint64_t column : of_kind(columns, ColumnKind::email))
        add_email(contact, clean_text_view(cell_at(row, column), limits::max_cell_chars, scratch));
    finalize_names(contact);
}

// Builds each data row's contact in place at the end of `list` and drops it
// again when it has no content, so no contact is ever moved; the number of
// rows dropped. `contact_of` gives the contact of the entry made for the row
// at table index i.
template <typename Entry, typename ContactOf>
std::uint64_t append_contacts(std::vector<Entry>& list, std::span<const Row> rows, const ColumnMapping& mapping,
                              ContactOf contact_of) {
    list.reserve(rows.empty() ? 0 : rows.size() - 1);
    const KindColumns columns = kind_columns(mapping);
    std::string scratch;
    std::uint64_t skipped = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        Contact& contact = contact_of(list.emplace_back(), i);
        fill_contact(contact, rows[i], columns, scratch);
        if (has_content(contact)) continue;
        list.pop_back();
        ++skipped;
    }
    return skipped;
}

}  // namespace

Contact row_to_contact(const Row& row, const ColumnMapping& mapping) {
    Contact contact;
    std::string scratch;
    fill_contact(contact, row, kind_columns(mapping), scratch);
    return contact;
}

MappedRows rows_to_contacts(std::span<const Row> rows, const ColumnMapping& mapping) {
    MappedRows mapped;
    mapped.data_rows = rows.empty() ? 0 : rows.size() - 1;
    mapped.skipped = append_contacts(mapped.contacts, rows, mapping, [](ContactRow& added, std::size_t i) -> Contact& {
        added.row_number = i + 1;
        return added.contact;
    });
    return mapped;
}

std::vector<Contact> contacts_with_content(std::span<const Row> rows, const ColumnMapping& mapping) {
    std::vector<Contact> contacts;
    append_contacts(contacts, rows, mapping, [](Contact& added, std::size_t) -> Contact& { return added; });
    return contacts;
}

ContactBuilder::ContactBuilder(const ColumnMapping& mapping) : columns_(kind_columns(mapping)) {}

const Contact& ContactBuilder::build(const Row& row) {
    fill_contact(contact_, row, columns_, scratch_);
    return contact_;
}

std::uint64_t for_each_contact(std::span<const Row> rows, const ColumnMapping& mapping,
                               const std::function<void(const Contact&)>& visit) {
    return for_each_contact_row(rows, mapping, [&](const Contact& contact, std::uint64_t) { visit(contact); });
}

std::uint64_t for_each_contact_row(std::span<const Row> rows, const ColumnMapping& mapping,
                                   const std::function<void(const Contact&, std::uint64_t)>& visit) {
    ContactBuilder builder(mapping);
    std::uint64_t count = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Contact& contact = builder.build(rows[i]);
        if (!has_content(contact)) continue;
        visit(contact, i + 1);
        ++count;
    }
    return count;
}

std::size_t mapped_cell_bytes(std::span<const Row> rows, const ColumnMapping& mapping) {
    // The mapped columns in a flat list, so each row is not a walk through the map.
    std::vector<std::uint64_t> columns;
    columns.reserve(mapping.size());
    for (const auto& entry : mapping) columns.push_back(entry.first);
    std::size_t bytes = 0;
    for (std::size_t i = 1; i < rows.size(); ++i)
        for (const std::uint64_t column : columns) bytes += cell_at(rows[i], column).size();
    return bytes;
}

std::vector<Contact> contacts_from_rows(std::vector<ContactRow> rows) {
    std::vector<Contact> contacts;
    contacts.reserve(rows.size());
    for (ContactRow& row : rows) contacts.push_back(std::move(row.contact));
    return contacts;
}

}  // namespace vcf_core
