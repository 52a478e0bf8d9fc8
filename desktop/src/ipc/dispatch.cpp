/*
 * Routes an invoke call by its command name to a runner, which reads the arguments, calls the
 * matching operation in CommandOps and answers through the call's responder. A rejected call
 * carries one of two shapes: a plain text when an argument is refused or the command is unknown,
 * and a code and message object when the operation itself failed. The file commands are answered
 * before dispatch_command returns, while open_project_site takes the responder away and answers
 * later.
 */
#include "ipc/dispatch.hpp"

#include "ipc/mapping_argument.hpp"
#include "ipc/options_argument.hpp"
#include "ipc/record_json.hpp"

namespace zelvo::ipc {

namespace {

// One overload for each result type, chosen by `answer`. They must stand above that template,
// because its unqualified call would not find later ones in this unnamed namespace.
std::string serialize(const InspectResponse& response) { return serialize_inspect_response(response); }
std::string serialize(const AnalyzeResponse& response) { return serialize_analyze_response(response); }
std::string serialize(const SaveResult& result) { return serialize_save_result(result); }

template <class T>
void answer(const Responder& respond, const CommandResult<T>& result) {
    if (result) {
        respond.resolve(serialize(*result));
    } else {
        respond.reject(command_error_to_json(result.error()));
    }
}

void refuse(const InvokeCall& call, const ArgumentRefusal& refusal) {
    call.respond.reject(refusal_text(call.command, refusal));
}

// Each runner reads the keys in order; the first refusal ends the call.
void run_inspect_file(const InvokeCall& call, const CommandOps& ops) {
    auto path = read_text_argument(call.body, "path");
    if (!path) return refuse(call, path.error());
    auto options = read_options_argument(call.body, "options");
    if (!options) return refuse(call, options.error());
    // Absent options come back as an empty optional and become a default TableOptions.
    answer(call.respond, ops.inspect_file(std::move(*path), options->value_or(vcf_core::TableOptions{})));
}

void run_analyze_file(const InvokeCall& call, const CommandOps& ops) {
    auto path = read_text_argument(call.body, "path");
    if (!path) return refuse(call, path.error());
    auto mapping = read_mapping_argument(call.body, "mapping");
    if (!mapping) return refuse(call, mapping.error());
    auto options = read_options_argument(call.body, "options");
    if (!options) return refuse(call, options.error());
    answer(call.respond,
           ops.analyze_file(std::move(*path), std::move(*mapping), options->value_or(vcf_core::TableOptions{})));
}

// All five arguments are read before the operation starts, so a refused call writes no file. If
// both paths are missing, the refusal names `path`.
void run_convert_and_save(const InvokeCall& call, const CommandOps& ops) {
    auto path = read_text_argument(call.body, "path");
    if (!path) return refuse(call, path.error());
    auto save_path = read_text_argument(call.body, "save_path");
    if (!save_path) return refuse(call, save_path.error());
    // Unlike in run_analyze_file, the mapping may be left out; the empty optional is passed on for
    // the operation to deal with.
    auto mapping = read_optional_mapping_argument(call.body, "mapping");
    if (!mapping) return refuse(call, mapping.error());
    auto exclude_duplicates = read_bool_argument(call.body, "exclude_duplicates");
    if (!exclude_duplicates) return refuse(call, exclude_duplicates.error());
    auto options = read_options_argument(call.body, "options");
    if (!options) return refuse(call, options.error());
    answer(call.respond, ops.convert_and_save(std::move(*path), std::move(*save_path), std::move(*mapping),
                                              *exclude_duplicates, options->value_or(vcf_core::TableOptions{})));
}

void run_save_template(const InvokeCall& call, const CommandOps& ops) {
    auto save_path = read_text_argument(call.body, "save_path");
    if (!save_path) return refuse(call, save_path.error());
    answer(call.respond, ops.save_template(std::move(*save_path)));
}

}  // namespace

// Takes the call by reference, so the caller's std::move moves nothing by itself. The responder is
// moved out in the open_project_site branch alone, and the declining path leaves the call intact
// for answer_invoke.
bool dispatch_command(InvokeCall&& call, const CommandOps& ops) {
    const std::string_view name = call.command;
    // Testing the entry next to the name sends an unregistered command on to the final `return
    // false`; calling an empty std::function would throw std::bad_function_call.
    if (name == "inspect_file" && ops.inspect_file) {
        run_inspect_file(call, ops);
    } else if (name == "analyze_file" && ops.analyze_file) {
        run_analyze_file(call, ops);
    } else if (name == "convert_and_save" && ops.convert_and_save) {
        run_convert_and_save(call, ops);
    } else if (name == "save_template" && ops.save_template) {
        run_save_template(call, ops);
    } else if (name == "open_project_site" && ops.open_project_site) {
        // The task answers later; its arguments are never read.
        ops.open_project_site(std::move(call.respond));
    } else {
        return false;
    }
    return true;
}

void answer_invoke(InvokeCall call, const CommandOps& ops) {
    // A declined call is left whole, so its responder is still ours to use.
    if (dispatch_command(std::move(call), ops)) return;
    call.respond.reject(unknown_command_text(call.command));
}

}  // namespace zelvo::ipc
