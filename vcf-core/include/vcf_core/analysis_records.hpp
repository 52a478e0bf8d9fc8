// What the mapping and duplicate analyses report: plain values, fields in
// the order the page receives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vcf_core {

struct ContactPreview {
    std::uint64_t row_number = 0;
    std::string name;
    std::string phone;
    std::string email;
    std::string organization;

    bool operator==(const ContactPreview&) const = default;
};

enum class WarningKind : std::uint8_t {
    no_channel_mapping,
    no_name_mapping,
    missing_channel,
    missing_name,
    invalid_email,
    suspicious_phone,
    empty_after_mapping,
};

enum class Severity : std::uint8_t { danger, warning, info };

struct Warning {
    WarningKind kind = WarningKind::no_channel_mapping;
    Severity severity = Severity::danger;
    std::uint64_t count = 0;
    std::vector<std::uint64_t> example_rows;

    bool operator==(const Warning&) const = default;
};

struct AnalysisReport {
    std::uint64_t total_data_rows = 0;
    std::uint64_t contacts_found = 0;
    std::vector<ContactPreview> preview;
    std::vector<Warning> warnings;

    bool operator==(const AnalysisReport&) const = default;
};

enum class MatchReason : std::uint8_t { phone, email, name_phone, name_email };

struct DuplicateGroup {
    MatchReason reason = MatchReason::phone;
    std::string value;
    std::vector<std::uint64_t> rows;
    std::vector<ContactPreview> contacts;

    bool operator==(const DuplicateGroup&) const = default;
};

struct DuplicateReport {
    std::vector<DuplicateGroup> groups;
    bool limited = false;
    std::uint64_t total_groups = 0;
    std::uint64_t total_duplicate_rows = 0;
    std::uint64_t exact_repeats = 0;

    bool operator==(const DuplicateReport&) const = default;
};

}  // namespace vcf_core
