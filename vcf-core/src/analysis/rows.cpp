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

// Each kind's columns, ascending.
using KindColumns = std::array<std::vector<std::uint64_t>, kind_count>;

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

// `scratch` is reused from row to row, so cleaning a cell copies nothing
// unless it holds NUL or CR.
Contact build_contact(const Row& row, const KindColumns& columns, std::string& scratch) {
    auto chosen_text = [&](ColumnKind kind, std::size_t limit) {
        return std::string(clean_text_view(chosen_cell(row, of_kind(columns, kind)), limit, scratch));
    };
    Contact contact;
    contact.first_name = chosen_text(ColumnKind::first_name, limits::max_name_chars);
    contact.last_name = chosen_text(ColumnKind::last_name, limits::max_name_chars);
    contact.full_name = chosen_text(ColumnKind::full_name, limits::max_name_chars);
    contact.organization = chosen_text(ColumnKind::organization, limits::max_name_chars);
    contact.note = chosen_text(ColumnKind::note, limits::max_note_chars);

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
    return contact;
}

}  // namespace

Contact row_to_contact(const Row& row, const ColumnMapping& mapping) {
    std::string scratch;
    return build_contact(row, kind_columns(mapping), scratch);
}

MappedRows rows_to_contacts(std::span<const Row> rows, const ColumnMapping& mapping) {
    MappedRows mapped;
    mapped.data_rows = rows.empty() ? 0 : rows.size() - 1;
    mapped.contacts.reserve(mapped.data_rows);
    const KindColumns columns = kind_columns(mapping);
    std::string scratch;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        Contact contact = build_contact(rows[i], columns, scratch);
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
