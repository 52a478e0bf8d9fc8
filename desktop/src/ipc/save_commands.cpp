/*
 * Converts an input file to the output its kind calls for and saves it, or saves the ready-made
 * template. convert_input_and_save reads the input, detects its kind, checks the save path against
 * that kind and only then starts the conversion, which feeds the file writer through a callback.
 * Every step returns its error as a CommandError and ends the work.
 */
#include "ipc/save_commands.hpp"

#include "ipc/file_io.hpp"
#include "ipc/output_names.hpp"
#include "vcf_core/convert.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/excel.hpp"

namespace zelvo::ipc {

namespace {

// Whether a vCard input goes to CSV, or the message refusing the path.
std::expected<bool, CommandError> output_is_csv(vcf_core::InputKind kind, const std::string& save_path) {
    const auto extension = save_path_extension(save_path);
    if (kind == vcf_core::InputKind::spreadsheet) {
        // A path without an extension gives an empty optional, which equals no string and so ends
        // in the refusal. The extension arrives lower-cased, so "A.VCF" passes.
        if (extension == "vcf") return false;
        return std::unexpected(invalid_input_error("save path must end with .vcf"));
    }
    if (extension == "xlsx") return false;
    if (extension == "csv") return true;
    return std::unexpected(invalid_input_error("save path must end with .xlsx"));
}

}  // namespace

std::expected<SaveResult, CommandError> convert_and_save(const std::string& path, const std::string& save_path,
                                                         std::optional<vcf_core::ColumnMapping> mapping,
                                                         bool exclude_duplicates,
                                                         const vcf_core::TableOptions& options) {
    // The temporary ConvertOptions lives until the call returns, which is long enough for the
    // reference parameter.
    return convert_input_and_save(path, save_path, {std::move(mapping), exclude_duplicates}, options);
}

std::expected<SaveResult, CommandError> convert_input_and_save(const std::string& path, const std::string& save_path,
                                                               const vcf_core::ConvertOptions& convert_options,
                                                               const vcf_core::TableOptions& options) {
    auto input = read_input(path);
    if (!input) return std::unexpected(std::move(input.error()));
    auto detected = vcf_core::detect_input(input->file_name, input->bytes);
    if (!detected) return std::unexpected(to_command_error(std::move(detected.error())));
    // Must come before the conversion, because the callback below moves *detected away.
    auto to_csv = output_is_csv(detected->kind, save_path);
    if (!to_csv) return std::unexpected(std::move(to_csv.error()));

    // The output goes to the file as it is made, never held whole.
    std::uint64_t contact_count = 0;
    // The callback may run only once, as it consumes *detected. It can return just success or an
    // error, so the contact count leaves through the captured variable.
    auto saved = write_atomic_made(save_path, [&](const ByteSink& write) -> std::expected<void, CommandError> {
        auto count = vcf_core::convert(input->file_name, input->bytes, std::move(*detected), convert_options, options,
                                       *to_csv, write);
        if (!count) return std::unexpected(to_command_error(std::move(count.error())));
        contact_count = *count;
        return {};
    });
    if (!saved) return std::unexpected(std::move(saved.error()));
    return SaveResult{display_path(save_path), contact_count};
}

std::expected<SaveResult, CommandError> save_template(const std::string& save_path) {
    // An empty optional also differs from "xlsx", so a path without an extension is refused too.
    if (save_path_extension(save_path) != "xlsx") {
        return std::unexpected(invalid_input_error("template path must end with .xlsx"));
    }
    // The template is made whole in memory first, so a failure here comes before write_atomic is
    // called.
    auto bytes = vcf_core::template_xlsx();
    if (!bytes) return std::unexpected(to_command_error(std::move(bytes.error())));
    if (auto saved = write_atomic(save_path, *bytes); !saved) return std::unexpected(std::move(saved.error()));
    return SaveResult{display_path(save_path), 0};
}

std::string display_path(std::string_view path) { return std::string(path); }

}  // namespace zelvo::ipc
