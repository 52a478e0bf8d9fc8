/*
 * Turns an input file into the summary the preview screen shows. inspect_file reads the bytes and
 * hands them to inspect_input, where detection picks one of two paths: vCard input is parsed into
 * contacts, anything else is read as a table. Either path fills just its own part of the response
 * and sets the direction and size notice to match. A failure at any step returns at once as a
 * CommandError, so no half-filled response gets out.
 */
#include "ipc/inspect_file.hpp"

#include <algorithm>

#include "ipc/file_io.hpp"
#include "ipc/output_names.hpp"
#include "vcf_core/analysis.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/table.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/vcf.hpp"

namespace zelvo::ipc {

namespace {

using vcf_core::InputKind;

// The first row supplies the headers whatever has_header says, and total_rows leaves it out: 5
// rows give a total of 4.
std::expected<SpreadsheetInspection, CommandError> inspect_table(std::string_view file_name, std::string_view bytes,
                                                                 const vcf_core::TableOptions& options) {
    auto table = vcf_core::read_table(file_name, bytes, options);
    if (!table) return std::unexpected(to_command_error(std::move(table.error())));
    SpreadsheetInspection inspection;
    inspection.has_header = table->has_header;
    inspection.sheet = options.sheet;
    inspection.sheets = std::move(table->sheets);
    // Without this check front() would be undefined and size() - 1 would wrap around; an empty
    // table is still a success, with no headers or preview.
    if (!table->rows.empty()) {
        inspection.headers = header_texts(table->rows.front());
        // Needs the headers filled in first, as their count caps the cells of each preview row.
        inspection.preview_rows = collect_preview_rows(table->rows, inspection.headers.size());
        inspection.total_rows = table->rows.size() - 1;
    }
    inspection.guessed_mapping = std::move(table->guessed_mapping);
    return inspection;
}

std::expected<VcfInspection, CommandError> inspect_vcf(std::string_view bytes, std::optional<std::string> decoded) {
    auto contacts = vcf_core::read_vcf(bytes, std::move(decoded));
    if (!contacts) return std::unexpected(to_command_error(std::move(contacts.error())));
    // A file that parses but holds no contact is an error here, unlike a table without rows.
    if (contacts->empty()) return std::unexpected(to_command_error(vcf_core::CoreError::empty_result()));
    return VcfInspection{contacts->size(), collect_contact_previews(*contacts)};
}

}  // namespace

std::expected<InspectResponse, CommandError> inspect_file(const std::string& path,
                                                          const vcf_core::TableOptions& options) {
    auto input = read_input(path);
    if (!input) return std::unexpected(std::move(input.error()));
    // The bytes go on as a view, which stays valid because `input` lives until the call returns.
    return inspect_input(std::move(input->file_name), input->bytes, options);
}

std::expected<InspectResponse, CommandError> inspect_input(std::string file_name, std::string_view bytes,
                                                           const vcf_core::TableOptions& options) {
    auto detected = vcf_core::detect_input(file_name, bytes);
    if (!detected) return std::unexpected(to_command_error(std::move(detected.error())));

    InspectResponse response;
    response.suggested_name = suggested_name(file_name, detected->kind);
    if (detected->kind == InputKind::vcard) {
        auto vcf = inspect_vcf(bytes, std::move(detected->text));
        if (!vcf) return std::unexpected(std::move(vcf.error()));
        response.direction = Direction::vcf_to_xlsx;
        // Strictly greater: a file of exactly 2,097,152 bytes gets no notice. The size only sets
        // this flag and refuses nothing.
        response.size_exceeds_advisory = bytes.size() > vcf_size_advisory;
        response.vcf = std::move(*vcf);
    } else {
        auto table = inspect_table(file_name, bytes, options);
        if (!table) return std::unexpected(std::move(table.error()));
        response.direction = Direction::spreadsheet_to_vcf;
        response.size_exceeds_advisory = bytes.size() > table_size_advisory;
        response.spreadsheet = std::move(*table);
    }
    // Moved last, since suggested_name and inspect_table still read the name above.
    response.file_name = std::move(file_name);
    return response;
}

std::vector<std::string> header_texts(const vcf_core::Row& header) {
    std::vector<std::string> texts;
    texts.reserve(header.size());
    for (const std::string_view cell : header) texts.push_back(vcf_core::clean_text(cell, inspect_cell_chars));
    return texts;
}

std::vector<std::vector<std::string>> collect_preview_rows(std::span<const vcf_core::Row> rows,
                                                           std::size_t header_count) {
    std::vector<std::vector<std::string>> preview;
    if (rows.empty()) return preview;
    // The empty check above keeps size() - 1 from wrapping. 3 rows give the 2 after the header; 20
    // rows give rows 1 to 8.
    const auto data = rows.subspan(1, std::min(rows.size() - 1, vcf_core::limits::max_previews));
    preview.reserve(data.size());
    for (const vcf_core::Row& row : data) preview.push_back(preview_row_cells(row, header_count));
    return preview;
}

std::vector<std::string> preview_row_cells(const vcf_core::Row& row, std::size_t header_count) {
    std::vector<std::string> cells;
    // With 5 headers, a row of 7 cells is cut to 5 and a row of 3 stays at 3, so row[i] is never
    // read past its end.
    const std::size_t count = std::min(row.size(), header_count);
    cells.reserve(count);
    for (std::size_t i = 0; i < count; ++i) cells.push_back(vcf_core::clean_text(row[i], inspect_cell_chars));
    return cells;
}

std::vector<vcf_core::ContactPreview> collect_contact_previews(std::span<const vcf_core::Contact> contacts) {
    // first() must not be asked for more than the span holds, hence the min.
    const auto first = contacts.first(std::min(contacts.size(), vcf_core::limits::max_previews));
    std::vector<vcf_core::ContactPreview> previews;
    previews.reserve(first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        previews.push_back(vcf_core::contact_preview(first[i], i + 1));  // counted in card order
    return previews;
}

}  // namespace zelvo::ipc
