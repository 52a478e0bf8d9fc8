/*
 * Reduces a contact to its display name, joined phones, joined emails and organization, tagged
 * with its table row number; the list version does this for the leading rows.
 */
#include <algorithm>

#include "vcf_core/analysis.hpp"
#include "vcf_core/text.hpp"

namespace vcf_core {

ContactPreview contact_preview(const Contact& c, std::uint64_t row_number) {
    return ContactPreview{row_number, display_name(c), phones_joined(c), emails_joined(c), c.organization};
}

ContactPreview contact_preview(const ContactRow& row) { return contact_preview(row.contact, row.row_number); }

std::vector<ContactPreview> first_previews(std::span<const ContactRow> rows, std::size_t n) {
    std::vector<ContactPreview> previews;
    // Asking for more than there are rows gives one preview per row; no rows gives an empty list.
    const std::size_t count = std::min(n, rows.size());
    previews.reserve(count);
    for (std::size_t i = 0; i < count; ++i) previews.push_back(contact_preview(rows[i]));
    return previews;
}

}  // namespace vcf_core
