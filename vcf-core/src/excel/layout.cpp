// The column layout of an exported contact table and the values of its rows.
#include <algorithm>
#include <array>

#include "excel/row_views.hpp"
#include "vcf_core/excel.hpp"

namespace vcf_core {

namespace {

// Sizes one table to fit the whole contact list, then flattens single contacts into that shape.
// The layout must be built first, from the same contacts, because the row functions take the
// extension flag, the phone slots and the header count from it. Values are pushed in the very
// order the headers were, so a change to one order must be made in the other. Row values come out
// unaltered; applying the formula helpers is left to the caller.
constexpr std::array<std::string_view, 7> fixed_titles = {
    "First Name", "Last Name", "Full Name", "Phone", "Email", "Organization", "Note",
};

// The space matters: contacts_to_xlsx recognises the extra phone columns by the prefix "Phone "
// and exempts them from the apostrophe.
std::string numbered(std::string_view title, std::uint64_t number) {
    std::string out(title);
    out += ' ';
    out += std::to_string(number);
    return out;
}

}  // namespace

Result<ContactTableLayout> contact_table_layout(const std::vector<Contact>& contacts) {
    if (contacts.size() > limits::max_contacts)
        return std::unexpected(CoreError::too_many_contacts(limits::max_contacts));

    ContactTableLayout layout;
    std::uint64_t extra_emails = 0;
    for (const Contact& c : contacts) {
        // An extension counts only beside a number, and one such pair gives every contact the
        // extension columns.
        if (!c.phone.empty() && !c.extension.empty()) layout.with_extension = true;
        for (const Phone& p : c.phones)
            if (!p.number.empty() && !p.extension.empty()) layout.with_extension = true;
        layout.extra_phone_slots = std::max<std::uint64_t>(layout.extra_phone_slots, c.phones.size());
        extra_emails = std::max<std::uint64_t>(extra_emails, c.emails.size());
    }

    // Counted before any title is built: a crafted list must not make us
    // allocate titles we are about to refuse.
    const std::uint64_t per_slot = layout.with_extension ? 2 : 1;
    // With extensions, two extra phones and three extra emails: 7 + 1 + 2 * 2 + 3 = 15.
    const std::uint64_t columns = fixed_titles.size() + (layout.with_extension ? 1 : 0) +
                                  layout.extra_phone_slots * per_slot + extra_emails;
    if (columns > limits::max_columns)
        return std::unexpected(CoreError::invalid_input("too many contact columns (maximum 256)"));

    layout.headers.reserve(columns);
    layout.headers.assign(fixed_titles.begin(), fixed_titles.end());
    if (layout.with_extension) layout.headers.emplace_back("Extension");
    for (std::uint64_t i = 0; i < layout.extra_phone_slots; ++i) {
        // The contact's own phone field is the first, so slot 0 is titled "Phone 2".
        layout.headers.push_back(numbered("Phone", i + 2));
        if (layout.with_extension) layout.headers.push_back(numbered("Extension", i + 2));
    }
    for (std::uint64_t j = 0; j < extra_emails; ++j) layout.headers.push_back(numbered("Email", j + 2));
    return layout;
}

// The views stay valid only while the contact lives and its texts are unchanged.
void contact_row_views(const ContactTableLayout& layout, const Contact& c, std::vector<std::string_view>& values) {
    values.clear();
    values.reserve(layout.headers.size());
    for (const std::string* text :
         {&c.first_name, &c.last_name, &c.full_name, &c.phone, &c.email, &c.organization, &c.note})
        values.emplace_back(*text);
    if (layout.with_extension) values.push_back(c.extension);
    for (std::uint64_t i = 0; i < layout.extra_phone_slots; ++i) {
        // Missing phones still fill their slots with empty views, or the emails would shift left
        // under phone headers.
        const bool has = i < c.phones.size();
        values.push_back(has ? std::string_view(c.phones[i].number) : std::string_view());
        if (layout.with_extension) values.push_back(has ? std::string_view(c.phones[i].extension) : std::string_view());
    }
    values.insert(values.end(), c.emails.begin(), c.emails.end());
    // Pads a contact with fewer emails than the widest one.
    if (values.size() < layout.headers.size()) values.resize(layout.headers.size());
}

std::vector<std::string> contact_row_values(const ContactTableLayout& layout, const Contact& c) {
    std::vector<std::string_view> views;
    contact_row_views(layout, c, views);
    return {views.begin(), views.end()};
}

bool starts_like_formula(std::string_view text) {
    if (text.empty()) return false;
    switch (text.front()) {
    case '+':
    case '-':
    case '=':
    case '@': return true;
    default: return false;
    }
}

// For example, "=1+1" becomes "'=1+1", while empty text comes back empty.
std::string neutralize_formula(std::string_view text) {
    if (!starts_like_formula(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 1);
    out += '\'';
    out += text;
    return out;
}

}  // namespace vcf_core
