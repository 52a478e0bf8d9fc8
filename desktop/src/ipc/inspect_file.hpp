// inspect_file: what the preview screen shows of an input file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/command_error.hpp"
#include "ipc/command_records.hpp"
#include "vcf_core/records.hpp"

namespace zelvo::ipc {

// Inputs above these sizes (in bytes) get the page's size notice.
inline constexpr std::uint64_t table_size_advisory = 5'242'880;
inline constexpr std::uint64_t vcf_size_advisory = 2'097'152;
// Header and preview cells are shown with at most this many characters.
inline constexpr std::size_t inspect_cell_chars = 255;

std::expected<InspectResponse, CommandError> inspect_file(const std::string& path,
                                                          const vcf_core::TableOptions& options);
std::expected<InspectResponse, CommandError> inspect_input(std::string file_name, std::string_view bytes,
                                                           const vcf_core::TableOptions& options);

std::vector<std::string> header_texts(const vcf_core::Row& header);
// Rows 1 to 8 of the table, each through preview_row_cells.
std::vector<std::vector<std::string>> collect_preview_rows(std::span<const vcf_core::Row> rows,
                                                           std::size_t header_count);
// At most header_count cells, each cleaned; a shorter row stays shorter.
std::vector<std::string> preview_row_cells(const vcf_core::Row& row, std::size_t header_count);
std::vector<vcf_core::ContactPreview> collect_contact_previews(std::span<const vcf_core::Contact> contacts);

}  // namespace zelvo::ipc
