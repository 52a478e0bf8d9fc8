#include <algorithm>
#include <string_view>

#include "analysis/cells.hpp"
#include "vcf_core/analysis.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"

namespace vcf_core {

namespace {

struct Tally {
    std::uint64_t count = 0;
    std::vector<std::uint64_t> examples;

    void record(std::uint64_t row_number) {
        ++count;
        if (examples.size() < limits::max_example_rows) examples.push_back(row_number);
    }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A spreadsheet's exponent display of a long number ('7,91235E+10'):
// digit, at most one '.' or ',', digits, 'e', at most one sign, digit.
// ASCII digits only; each 'e' is checked against its neighbours.
bool has_exponent_shape(std::string_view cell) {
    const std::size_t n = cell.size();
    for (std::size_t j = 1; j + 1 < n; ++j) {
        if (cell[j] != 'e' && cell[j] != 'E') continue;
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

bool has_channel(const Contact& c) {
    return has_valid_phone(c) || has_valid_primary_email(c.email) || has_valid_extra_email(c.emails);
}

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

AnalysisReport analyze_mapping(std::span<const Row> rows, const ColumnMapping& mapping) {
    return analyze_mapping(rows, mapping, rows_to_contacts(rows, mapping));
}

AnalysisReport analyze_mapping(std::span<const Row> rows, const ColumnMapping& mapping, const MappedRows& mapped) {
    AnalysisReport report;
    report.total_data_rows = mapped.data_rows;
    report.contacts_found = mapped.contacts.size();

    if (!has_kind(mapping, {ColumnKind::phone, ColumnKind::email}))
        report.warnings.push_back(make_warning(WarningKind::no_channel_mapping, 0));
    if (!has_kind(mapping, {ColumnKind::full_name, ColumnKind::first_name, ColumnKind::last_name}))
        report.warnings.push_back(make_warning(WarningKind::no_name_mapping, 0));

    const std::vector<std::uint64_t> email_columns = columns_of(mapping, ColumnKind::email);
    const std::vector<std::uint64_t> phone_columns = columns_of(mapping, ColumnKind::phone);
    Tally missing_channel, missing_name, invalid_email, suspicious_phone;
    for (const ContactRow& contact_row : mapped.contacts) {
        const Contact& c = contact_row.contact;
        if (!has_channel(c)) missing_channel.record(contact_row.row_number);
        else if (!has_display_name(c)) missing_name.record(contact_row.row_number);

        const Row& row = rows[contact_row.row_number - 1];
        auto refused_email = [](std::string_view cell) { return !valid_email_view(cell); };
        if (has_refused_cell(row, email_columns, refused_email)) invalid_email.record(contact_row.row_number);
        if (has_refused_cell(row, phone_columns, is_suspicious_phone)) suspicious_phone.record(contact_row.row_number);
    }

    append_tally(report.warnings, WarningKind::missing_channel, missing_channel);
    append_tally(report.warnings, WarningKind::missing_name, missing_name);
    append_tally(report.warnings, WarningKind::invalid_email, invalid_email);
    append_tally(report.warnings, WarningKind::suspicious_phone, suspicious_phone);
    if (mapped.skipped > 0) report.warnings.push_back(make_warning(WarningKind::empty_after_mapping, mapped.skipped));

    report.preview = first_previews(mapped.contacts, limits::max_previews);
    return report;
}

}  // namespace vcf_core
