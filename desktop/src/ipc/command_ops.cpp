#include "ipc/analyze_file.hpp"
#include "ipc/dispatch.hpp"
#include "ipc/inspect_file.hpp"

namespace zelvo::ipc {

CommandOps default_command_ops() {
    // open_project_site needs a task pool and a browser: the app layer adds it.
    CommandOps ops;
    ops.inspect_file = [](std::string path, vcf_core::TableOptions options) { return inspect_file(path, options); };
    ops.analyze_file = [](std::string path, vcf_core::ColumnMapping mapping, vcf_core::TableOptions options) {
        return analyze_file(path, mapping, options);
    };
    return ops;
}

}  // namespace zelvo::ipc
