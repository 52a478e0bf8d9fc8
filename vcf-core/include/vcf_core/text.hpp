// Small text rules shared by every reader, checker and writer of contacts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vcf_core/records.hpp"

namespace vcf_core {

std::string remove_nul_and_cr(std::string_view text);
std::string strip_control_chars(std::string_view text);
// remove_nul_and_cr, trim, then the first `limit` characters.
std::string clean_text(std::string_view text, std::size_t limit);
// The same as a view into `text`, or into `scratch` when NUL or CR had to go.
std::string_view clean_text_view(std::string_view text, std::size_t limit, std::string& scratch);
std::string keep_phone_chars(std::string_view text);
std::string digits_only(std::string_view text);

std::string display_name(const Contact& contact);
std::string phones_joined(const Contact& contact);
std::string emails_joined(const Contact& contact);
void finalize_names(Contact& contact);

std::optional<std::string> name_key(std::string_view text);
std::optional<std::string> phone_key(std::string_view text);
bool has_valid_phone(const Contact& contact);
bool has_content(const Contact& contact);

// " · ", the separator of joined previews.
inline constexpr std::string_view preview_separator = " \xC2\xB7 ";

}  // namespace vcf_core
