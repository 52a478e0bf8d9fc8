// Contact tables out: the column layout, the CSV and XLSX exports and the
// XLSX import template. Every output is built whole in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

struct ContactTableLayout {
    std::vector<std::string> headers;
    std::uint64_t extra_phone_slots = 0;
    bool with_extension = false;

    bool operator==(const ContactTableLayout&) const = default;
};

// TooManyContacts above 10000 contacts, InvalidInput above 256 columns.
Result<ContactTableLayout> contact_table_layout(const std::vector<Contact>& contacts);
// Exactly one value per column of `layout`.
std::vector<std::string> contact_row_values(const ContactTableLayout& layout, const Contact& contact);
// An apostrophe before a leading '+', '-', '=' or '@', so no spreadsheet
// takes the text for a formula.
std::string neutralize_formula(std::string_view text);

// UTF-8 with BOM, ';'-separated, CR LF after every record.
Result<std::string> contacts_to_csv(const std::vector<Contact>& contacts);
// One sheet "Contacts": a title row, then one row per contact.
Result<std::string> contacts_to_xlsx(const std::vector<Contact>& contacts);
// Titles and one example contact, title row frozen.
Result<std::string> template_xlsx();

}  // namespace vcf_core
