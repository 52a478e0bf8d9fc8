// The exports' row values as views into the contact, for writers that copy
// them on anyway.
#pragma once

#include <string_view>
#include <vector>

#include "vcf_core/excel.hpp"

namespace vcf_core {

// The values of `contact_row_values`, viewing the contact's own texts, put
// in `values`, whose room is reused from row to row.
void contact_row_views(const ContactTableLayout& layout, const Contact& contact, std::vector<std::string_view>& values);

// Whether `neutralize_formula` puts an apostrophe before the text.
bool starts_like_formula(std::string_view text);

}  // namespace vcf_core
