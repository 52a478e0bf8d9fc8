// Data rows of a table become contacts under a column mapping.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "vcf_core/records.hpp"

namespace vcf_core {

struct ContactRow {
    Contact contact;
    std::uint64_t row_number = 0;  // 1-based position in the table, header row counted

    bool operator==(const ContactRow&) const = default;
};

struct MappedRows {
    std::vector<ContactRow> contacts;  // rows whose contact has content, in table order
    std::uint64_t skipped = 0;         // data rows without content
    std::uint64_t data_rows = 0;       // every row but the header row

    bool operator==(const MappedRows&) const = default;
};

// Builds the contacts of rows under one mapping in one record, whose room
// is reused from row to row.
class ContactBuilder {
public:
    explicit ContactBuilder(const ColumnMapping& mapping);
    // The row's contact; valid until the next call.
    const Contact& build(const Row& row);

    // Each kind's columns, ascending.
    using KindColumns = std::array<std::vector<std::uint64_t>, column_kind_names.size()>;

private:
    KindColumns columns_;
    std::string scratch_;
    Contact contact_;
};

// `rows` starts with the header row, which is never read.
MappedRows rows_to_contacts(std::span<const Row> rows, const ColumnMapping& mapping);
Contact row_to_contact(const Row& row, const ColumnMapping& mapping);
std::vector<Contact> contacts_from_rows(std::vector<ContactRow> rows);
// contacts_from_rows(rows_to_contacts(rows, mapping).contacts), each contact
// built where it stays.
std::vector<Contact> contacts_with_content(std::span<const Row> rows, const ColumnMapping& mapping);
// Calls `visit` with each contact of contacts_with_content in turn, all of
// them built in one record reused from row to row; the number of contacts.
std::uint64_t for_each_contact(std::span<const Row> rows, const ColumnMapping& mapping,
                               const std::function<void(const Contact&)>& visit);
// The same, `visit` also given the contact's 1-based row number.
std::uint64_t for_each_contact_row(std::span<const Row> rows, const ColumnMapping& mapping,
                                   const std::function<void(const Contact&, std::uint64_t)>& visit);
// The bytes of the data rows' cells that the mapping reads.
std::size_t mapped_cell_bytes(std::span<const Row> rows, const ColumnMapping& mapping);

}  // namespace vcf_core
