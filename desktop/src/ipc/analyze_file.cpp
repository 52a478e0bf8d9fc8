/*
 * Produces the analysis of a spreadsheet in two layers: analyze_file reads the path, and
 * analyze_input works on bytes already in memory. The bytes pass through kind detection, table
 * reading and analysis, and the first step to fail ends the run with its CommandError. For a table
 * without a header, the row numbers are corrected last, on the finished response.
 */
#include "ipc/analyze_file.hpp"

#include "ipc/file_io.hpp"
#include "vcf_core/analysis.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/table.hpp"

namespace zelvo::ipc {

namespace {

// Zero stays zero, since an unsigned 0 minus one would wrap to the largest 64-bit number.
void lower(std::uint64_t& row_number) {
    if (row_number > 0) --row_number;
}

void lower(std::vector<std::uint64_t>& row_numbers) {
    for (std::uint64_t& n : row_numbers) lower(n);
}

void lower(std::vector<vcf_core::ContactPreview>& previews) {
    for (vcf_core::ContactPreview& preview : previews) lower(preview.row_number);
}

}  // namespace

std::expected<AnalyzeResponse, CommandError> analyze_file(const std::string& path,
                                                          const vcf_core::ColumnMapping& mapping,
                                                          const vcf_core::TableOptions& options) {
    auto input = read_input(path);
    if (!input) return std::unexpected(std::move(input.error()));
    return analyze_input(input->file_name, input->bytes, mapping, options);
}

std::expected<AnalyzeResponse, CommandError> analyze_input(std::string_view file_name, std::string_view bytes,
                                                           const vcf_core::ColumnMapping& mapping,
                                                           const vcf_core::TableOptions& options) {
    auto kind = vcf_core::detect_input_kind(file_name, bytes);
    if (!kind) return std::unexpected(to_command_error(std::move(kind.error())));
    // Refused before read_table, so a vCard input gets this message and not a table reader's
    // error.
    if (*kind == vcf_core::InputKind::vcard) {
        return std::unexpected(invalid_input_error("analysis applies to spreadsheet inputs only"));
    }
    auto table = vcf_core::read_table(file_name, bytes, options);
    if (!table) return std::unexpected(to_command_error(std::move(table.error())));

    vcf_core::TableAnalysis analysis = vcf_core::analyze_table(table->rows, mapping);
    AnalyzeResponse response{std::move(analysis.analysis), std::move(analysis.duplicates)};
    if (!table->has_header) lower_row_numbers(response);
    return response;
}

// Takes one off at each call, so it must run once per response: a listed 2 becomes 1, and a second
// run would make it 0.
void lower_row_numbers(AnalyzeResponse& response) {
    for (vcf_core::Warning& warning : response.analysis.warnings) lower(warning.example_rows);
    lower(response.analysis.preview);
    for (vcf_core::DuplicateGroup& group : response.duplicates.groups) {
        lower(group.rows);
        lower(group.contacts);
    }
}

}  // namespace zelvo::ipc
