/*
 * Maps charset labels to Encoding values and Encoding values back to names. A label is trimmed,
 * checked for length, lower-cased into a stack buffer and then looked up by binary search in the
 * sorted table from encoding_labels(). The way back is a plain array index, so it relies on the
 * numeric values of Encoding.
 */
#include <algorithm>
#include <array>

#include "charset/encoding_labels.hpp"
#include "vcf_core/charset.hpp"

namespace vcf_core {

namespace {

// The longest label of the table has 19 characters.
constexpr std::size_t max_label = 24;

bool is_ascii_white_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Indexed by the value of Encoding, so the order here must follow the enum's order.
constexpr std::array<std::string_view, 40> names = {
    "UTF-8",          "IBM866",       "ISO-8859-2",   "ISO-8859-3",   "ISO-8859-4",     "ISO-8859-5",   "ISO-8859-6",
    "ISO-8859-7",     "ISO-8859-8",   "ISO-8859-8-I", "ISO-8859-10",  "ISO-8859-13",    "ISO-8859-14",  "ISO-8859-15",
    "ISO-8859-16",    "KOI8-R",       "KOI8-U",       "macintosh",    "windows-874",    "windows-1250", "windows-1251",
    "windows-1252",   "windows-1253", "windows-1254", "windows-1255", "windows-1256",   "windows-1257", "windows-1258",
    "x-mac-cyrillic", "GBK",          "gb18030",      "Big5",         "EUC-JP",         "ISO-2022-JP",  "Shift_JIS",
    "EUC-KR",         "replacement",  "UTF-16BE",     "UTF-16LE",     "x-user-defined",
};
// Checks the count only: two swapped names would still compile.
static_assert(names.size() == static_cast<std::size_t>(Encoding::x_user_defined) + 1);

}  // namespace

std::optional<Encoding> encoding_for_label(std::string_view label) {
    while (!label.empty() && is_ascii_white_space(label.front())) label.remove_prefix(1);
    while (!label.empty() && is_ascii_white_space(label.back())) label.remove_suffix(1);
    // The length check must come before the copy, because lower holds just max_label characters.
    if (label.empty() || label.size() > max_label) return std::nullopt;
    std::array<char, max_label> lower{};
    std::ranges::transform(label, lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    const std::string_view key(lower.data(), label.size());
    if (key == "utf-8") return Encoding::utf_8;  // nearly every vCard label: no search
    const auto labels = encoding_labels();
    // Needs the table sorted by lower-case label; lower_bound may stop at a neighbour, hence the
    // comparison that follows.
    const auto it = std::ranges::lower_bound(labels, key, {}, &EncodingLabel::label);
    if (it == labels.end() || it->label != key) return std::nullopt;
    return it->encoding;
}

std::string_view encoding_name(Encoding encoding) { return names[static_cast<std::size_t>(encoding)]; }

}  // namespace vcf_core
