#include <algorithm>

#include "vcf_core/analysis.hpp"
#include "vcf_core/text.hpp"

namespace vcf_core {

ContactPreview contact_preview(const ContactRow& row) {
    const Contact& c = row.contact;
    return ContactPreview{row.row_number, display_name(c), phones_joined(c), emails_joined(c), c.organization};
}

std::vector<ContactPreview> first_previews(std::span<const ContactRow> rows, std::size_t n) {
    std::vector<ContactPreview> previews;
    const std::size_t count = std::min(n, rows.size());
    previews.reserve(count);
    for (std::size_t i = 0; i < count; ++i) previews.push_back(contact_preview(rows[i]));
    return previews;
}

}  // namespace vcf_core
