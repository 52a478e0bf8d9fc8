// The one invoke handler: the five command names, their arguments, and the
// answer of each call.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "ipc/command_error.hpp"
#include "ipc/command_records.hpp"
#include "ipc/invoke.hpp"
#include "vcf_core/records.hpp"

namespace zelvo::ipc {

template <class T>
using CommandResult = std::expected<T, CommandError>;

// The operations behind the command names. An empty entry is a command that
// is not registered: its name is declined like any unknown one.
struct CommandOps {
    std::function<CommandResult<InspectResponse>(std::string path, vcf_core::TableOptions options)> inspect_file;
    std::function<CommandResult<AnalyzeResponse>(std::string path, vcf_core::ColumnMapping mapping,
                                                 vcf_core::TableOptions options)>
        analyze_file;
    std::function<CommandResult<SaveResult>(std::string path, std::string save_path,
                                            std::optional<vcf_core::ColumnMapping> mapping, bool exclude_duplicates,
                                            vcf_core::TableOptions options)>
        convert_and_save;
    std::function<CommandResult<SaveResult>(std::string save_path)> save_template;
    // Starts a task that answers through the responder; must not wait for it.
    std::function<void(Responder respond)> open_project_site;
};

// The commands that have landed.
CommandOps default_command_ops();

// True when the name is a registered command: the call has then been taken
// and answered (the four file commands before returning). False: nothing was
// read and the call is left untouched for the host to refuse.
bool dispatch_command(InvokeCall&& call, const CommandOps& ops);

// dispatch_command, and the host's "unknown command NAME" when it declines.
void answer_invoke(InvokeCall call, const CommandOps& ops);

}  // namespace zelvo::ipc
