/*
 * Binds the four file commands to the functions that carry them out, through lambdas that own
 * their arguments. The open_project_site entry stays empty, and dispatch_command declines that
 * name until with_project_site fills it.
 */
#include "ipc/analyze_file.hpp"
#include "ipc/dispatch.hpp"
#include "ipc/inspect_file.hpp"
#include "ipc/save_commands.hpp"

namespace zelvo::ipc {

CommandOps default_command_ops() {
    // open_project_site needs a task pool and a browser: the app layer adds it.
    CommandOps ops;
    ops.inspect_file = [](std::string path, vcf_core::TableOptions options) { return inspect_file(path, options); };
    ops.analyze_file = [](std::string path, vcf_core::ColumnMapping mapping, vcf_core::TableOptions options) {
        return analyze_file(path, mapping, options);
    };
    // The mapping is this lambda's own copy, so it can be moved on.
    ops.convert_and_save = [](std::string path, std::string save_path, std::optional<vcf_core::ColumnMapping> mapping,
                              bool exclude_duplicates, vcf_core::TableOptions options) {
        return convert_and_save(path, save_path, std::move(mapping), exclude_duplicates, options);
    };
    ops.save_template = [](std::string save_path) { return save_template(save_path); };
    return ops;
}

}  // namespace zelvo::ipc
