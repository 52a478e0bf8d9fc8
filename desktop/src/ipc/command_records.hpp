// The records the commands answer with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/analysis_records.hpp"
#include "vcf_core/records.hpp"

namespace zelvo::ipc {

// Numbered like vcf_core::InputKind: a vCard input leads to a workbook.
enum class Direction : std::uint8_t { vcf_to_xlsx, spreadsheet_to_vcf };

// Indexed by the enum's value, so the names must keep the order of Direction; a new direction
// needs its name here and a larger array size.
inline constexpr std::array<std::string_view, 2> direction_names = {"vcf_to_xlsx", "spreadsheet_to_vcf"};

constexpr std::string_view direction_name(Direction direction) {
    return direction_names[static_cast<std::size_t>(direction)];
}

// The answer of both convert_and_save and save_template.
struct SaveResult {
    std::string saved_path;
    std::uint64_t contact_count = 0;

    // The defaulted comparison covers a member added later too, provided its type can be compared.
    bool operator==(const SaveResult&) const = default;
};

// Both reports carry row numbers, so a correction such as lower_row_numbers has to reach into
// both.
struct AnalyzeResponse {
    vcf_core::AnalysisReport analysis;
    vcf_core::DuplicateReport duplicates;

    bool operator==(const AnalyzeResponse&) const = default;
};

struct SpreadsheetInspection {
    bool has_header = false;
    std::uint64_t sheet = 0;
    std::vector<std::string> sheets;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> preview_rows;
    std::uint64_t total_rows = 0;
    // Has the type that analyze_file and convert_and_save take as their mapping argument.
    vcf_core::ColumnMapping guessed_mapping;

    bool operator==(const SpreadsheetInspection&) const = default;
};

struct VcfInspection {
    std::uint64_t total = 0;
    std::vector<vcf_core::ContactPreview> preview_contacts;

    bool operator==(const VcfInspection&) const = default;
};

// Look at which optional is set before reading it; `direction` has a default and proves nothing on
// a fresh record.
struct InspectResponse {
    std::string file_name;
    Direction direction = Direction::spreadsheet_to_vcf;
    std::string suggested_name;
    bool size_exceeds_advisory = false;
    std::optional<SpreadsheetInspection> spreadsheet;  // exactly one of the two is set
    std::optional<VcfInspection> vcf;

    bool operator==(const InspectResponse&) const = default;
};

}  // namespace zelvo::ipc
