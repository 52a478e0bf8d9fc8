// What the mapping and duplicate analyses report. Plain values, fields in
// the order they are written to the page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcf_core {

enum class WarningKind : std::uint8_t {
    no_channel_mapping,
    no_name_mapping,
    missing_channel,
    missing_name,
    invalid_email,
    suspicious_phone,
    empty_after_mapping,
};

inline constexpr std::array<std::string_view, 7> warning_kind_names = {
    "no_channel_mapping", "no_name_mapping",  "missing_channel",     "missing_name",
    "invalid_email",      "suspicious_phone", "empty_after_mapping",
};

constexpr std::string_view warning_kind_name(WarningKind kind) {
    return warning_kind_names[static_cast<std::size_t>(kind)];
}

enum class Severity : std::uint8_t { danger, warning, info };

inline constexpr std::array<std::string_view, 3> severity_names = {"danger", "warning", "info"};

constexpr std::string_view severity_name(Severity severity) {
    return severity_names[static_cast<std::size_t>(severity)];
}

// Each kind has one fixed severity.
constexpr Severity severity_of(WarningKind kind) {
    switch (kind) {
    case WarningKind::no_channel_mapping: return Severity::danger;
    case WarningKind::missing_name:
    case WarningKind::empty_after_mapping: return Severity::info;
    default: return Severity::warning;
    }
}

enum class MatchReason : std::uint8_t { phone, email, name_phone, name_email };

inline constexpr std::array<std::string_view, 4> match_reason_names = {"phone", "email", "name_phone", "name_email"};

constexpr std::string_view match_reason_name(MatchReason reason) {
    return match_reason_names[static_cast<std::size_t>(reason)];
}

// One contact in one line: a table row's contact or a vCard card.
struct ContactPreview {
    std::uint64_t row_number = 0;
    std::string name;
    std::string phone;
    std::string email;
    std::string organization;

    bool operator==(const ContactPreview&) const = default;
};

struct Warning {
    WarningKind kind = WarningKind::no_channel_mapping;
    Severity severity = Severity::danger;
    std::uint64_t count = 0;
    std::vector<std::uint64_t> example_rows;  // at most limits::max_example_rows, ascending

    bool operator==(const Warning&) const = default;
};

struct AnalysisReport {
    std::uint64_t total_data_rows = 0;
    std::uint64_t contacts_found = 0;
    std::vector<ContactPreview> preview;  // at most limits::max_previews
    std::vector<Warning> warnings;

    bool operator==(const AnalysisReport&) const = default;
};

struct DuplicateGroup {
    MatchReason reason = MatchReason::phone;
    std::string value;                // the shared value as first stored
    std::vector<std::uint64_t> rows;  // ascending, at least two
    std::vector<ContactPreview> contacts;

    bool operator==(const DuplicateGroup&) const = default;
};

struct DuplicateReport {
    std::vector<DuplicateGroup> groups;  // at most limits::max_duplicate_groups
    bool limited = false;
    std::uint64_t total_groups = 0;
    std::uint64_t total_duplicate_rows = 0;
    std::uint64_t exact_repeats = 0;

    bool operator==(const DuplicateReport&) const = default;
};

}  // namespace vcf_core
