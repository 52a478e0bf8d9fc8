// Phone and e-mail normalisation: every phone and e-mail value from a table
// cell or a vCard property is filed through these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/records.hpp"

namespace vcf_core {

void add_phone(Contact& contact, std::string_view phone, std::string_view extension);
void add_email(Contact& contact, std::string_view text);
std::optional<std::string> validate_email(std::string_view text);
// The address validate_email would give, as a view into `text`.
std::optional<std::string_view> valid_email_view(std::string_view text);
std::string normalize_phone_text(std::string_view text);
bool has_valid_primary_email(std::string_view email);
bool has_valid_extra_email(const std::vector<std::string>& emails);
// Whether the text holds a number in exponent notation ('7,91235E+10').
bool has_sci_notation(std::string_view text);

}  // namespace vcf_core
