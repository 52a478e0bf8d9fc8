#include <algorithm>
#include <string_view>

#include "analysis/cells.hpp"
#include "analysis/mapping_tally.hpp"
#include "byte_search.hpp"
#include "vcf_core/analysis.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"

namespace vcf_core {

namespace {

using Tally = MappingTally::Tally;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A spreadsheet's exponent display of a long number ('7,91235E+10'):
// digit, at most one '.' or ',', digits, 'e', at most one sign, digit.
// ASCII digits only; each 'e' is checked against its neighbours.
bool has_exponent_shape(std::string_view cell) {
    const std::size_t n = cell.size();
    if (n < 3) return false;
    for (std::size_t j = find_either(cell, 1, 'e', 'E'); j + 1 < n; j = find_either(cell, j + 1, 'e', 'E')) {
        const bool before = is_digit(cell[j - 1]) ||
                            (j >= 2 && (cell[j - 1] == '.' || cell[j - 1] == ',') && is_digit(cell[j - 2]));
        const bool after = is_digit(cell[j + 1]) ||
                           ((cell[j + 1] == '+' || cell[j + 1] == '-') && j + 2 < n && is_digit(cell[j + 2]));
        if (before && after) return true;
    }
    return false;
}

bool is_suspicious_phone(std::string_view cell) { return !has_phone_key(cell) || has_exponent_shape(cell); }

bool has_kind(const ColumnMapping& mapping, std::initializer_list<ColumnKind> kinds) {
    return std::ranges::any_of(
        mapping, [&](const auto& entry) { return std::ranges::find(kinds, entry.second) != kinds.end(); });
}

// Whether some non-blank cell of the columns, ascending, fails `refused`.
template <typename Refused>
bool has_refused_cell(const Row& row, const std::vector<std::uint64_t>& columns, Refused refused) {
    for (const std::uint64_t column : columns) {
        if (column >= row.size()) continue;
        const std::string_view cell = row[column];
        if (trim(cell).empty()) continue;
        if (refused(cell)) return true;
    }
    return false;
}

// Whether some non-blank e-mail cell of the row fails valid_email_view.
// valid_email_view looks only at the trimmed text, and the contact keeps,
// in column order, the trimmed addresses it passed: a cell whose trimmed
// text is one of them passes as it stands. Each cell is first held against
// the next address kept; any other is checked.
bool has_refused_email(const Contact& c, const Row& row, const std::vector<std::uint64_t>& columns) {
    std::size_t next = 0;  // 0 the primary address, then the further ones from 1
    for (const std::uint64_t column : columns) {
        if (column >= row.size()) continue;
        const std::string_view cell = trim(row[column]);
        if (cell.empty()) continue;
        const std::string_view kept = next == 0                 ? std::string_view(c.email)
                                      : next <= c.emails.size() ? std::string_view(c.emails[next - 1])
                                                                : std::string_view();
        if (!kept.empty() && cell == kept) {
            ++next;
            continue;
        }
        if (!valid_email_view(cell)) return true;
    }
    return false;
}

// A contact built from a row holds only e-mails that add_email found valid:
// those are told before the phones are counted through.
bool has_channel(const Contact& c) { return !c.email.empty() || !c.emails.empty() || has_valid_phone(c); }

// Whether display_name is not empty, without building it: the first and
// last name joined by a blank are blank only when both are.
bool has_display_name(const Contact& c) {
    return !c.full_name.empty() || !trim(c.first_name).empty() || !trim(c.last_name).empty();
}

Warning make_warning(WarningKind kind, std::uint64_t count, std::vector<std::uint64_t> examples = {}) {
    return Warning{kind, severity_of(kind), count, std::move(examples)};
}

void append_tally(std::vector<Warning>& warnings, WarningKind kind, Tally& tally) {
    if (tally.count > 0) warnings.push_back(make_warning(kind, tally.count, std::move(tally.examples)));
}

}  // namespace

void MappingTally::Tally::record(std::uint64_t row_number) {
    ++count;
    if (examples.size() < limits::max_example_rows) examples.push_back(row_number);
}

MappingTally::MappingTally(const ColumnMapping& mapping)
    : mapping_(mapping),
      email_columns_(columns_of(mapping, ColumnKind::email)),
      phone_columns_(columns_of(mapping, ColumnKind::phone)),
      preview_builder_(mapping) {}

void MappingTally::add(const Contact& c, const Row& row, std::uint64_t row_number) {
    ++contacts_;
    if (!has_channel(c)) missing_channel_.record(row_number);
    else if (!has_display_name(c)) missing_name_.record(row_number);

    if (has_refused_email(c, row, email_columns_)) invalid_email_.record(row_number);
    if (has_refused_cell(row, phone_columns_, is_suspicious_phone)) suspicious_phone_.record(row_number);
    if (preview_.size() < limits::max_previews)
        preview_.push_back(contact_preview(preview_builder_.build(row), row_number));
}

AnalysisReport MappingTally::report(std::uint64_t data_rows, std::uint64_t skipped) && {
    AnalysisReport report;
    report.total_data_rows = data_rows;
    report.contacts_found = contacts_;

    if (!has_kind(mapping_, {ColumnKind::phone, ColumnKind::email}))
        report.warnings.push_back(make_warning(WarningKind::no_channel_mapping, 0));
    if (!has_kind(mapping_, {ColumnKind::full_name, ColumnKind::first_name, ColumnKind::last_name}))
        report.warnings.push_back(make_warning(WarningKind::no_name_mapping, 0));
    append_tally(report.warnings, WarningKind::missing_channel, missing_channel_);
    append_tally(report.warnings, WarningKind::missing_name, missing_name_);
    append_tally(report.warnings, WarningKind::invalid_email, invalid_email_);
    append_tally(report.warnings, WarningKind::suspicious_phone, suspicious_phone_);
    if (skipped > 0) report.warnings.push_back(make_warning(WarningKind::empty_after_mapping, skipped));

    report.preview = std::move(preview_);
    return report;
}

AnalysisReport analyze_mapping(std::span<const Row> rows, const ColumnMapping& mapping) {
    MappingTally tally(mapping);
    const std::uint64_t found = for_each_contact_row(rows, mapping, [&](const Contact& c, std::uint64_t row_number) {
        tally.add(c, rows[row_number - 1], row_number);
    });
    const std::uint64_t data_rows = rows.empty() ? 0 : rows.size() - 1;
    return std::move(tally).report(data_rows, data_rows - found);
}

}  // namespace vcf_core
