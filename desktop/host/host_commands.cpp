// The host's own window and event commands.
#include <array>
#include <string>

#include "host/arguments.hpp"
#include "host/json_text.hpp"
#include "host/runtime.hpp"

namespace zelvo::host {

namespace {

// The names here and the comparisons in run_builtin_command have to agree. A name found only in
// this list passes is_builtin_command and then ends in the "unknown command" rejection.
constexpr std::array<std::string_view, 5> builtin_commands{
    "host:window.set_title", "host:window.title", "host:event.listen", "host:event.unlisten", "host:event.emit"};

// The named window must be ours.
std::expected<void, std::string> check_label(const Runtime& runtime, const std::string& command,
                                             const nlohmann::json& args) {
    auto label = text_argument(args, command, "label");
    if (!label) return std::unexpected(label.error());
    // The window pointer is null until create_main_window has run and again after the window is
    // destroyed. Refusing here lets the title commands use runtime.window without a check of their
    // own.
    if (*label != runtime.window_label || runtime.window == nullptr)
        return std::unexpected("window " + *label + " not found");
    return {};
}

void set_title(Runtime& runtime, const std::string& command, const nlohmann::json& args,
               const ipc::Responder& respond) {
    if (auto ok = check_label(runtime, command, args); !ok) return respond.reject(ok.error());
    auto value = text_argument(args, command, "value");
    if (!value) return respond.reject(value.error());
    gtk_window_set_title(runtime.window, value->c_str());
    // resolve takes JSON text and not a value, because make_responder pastes it into the answer:
    // this gives {"ok":null}.
    respond.resolve("null");
}

void title(Runtime& runtime, const std::string& command, const nlohmann::json& args, const ipc::Responder& respond) {
    if (auto ok = check_label(runtime, command, args); !ok) return respond.reject(ok.error());
    // GTK gives null for a window without a title, so that case is answered with an empty JSON
    // string.
    const char* text = gtk_window_get_title(runtime.window);
    respond.resolve(json_text(text ? text : ""));
}

void listen(Runtime& runtime, const std::string& command, const nlohmann::json& args, const ipc::Responder& respond) {
    auto event = text_argument(args, command, "event");
    if (!event) return respond.reject(event.error());
    // The label sits one level down, as in {"target":{"label":"main"}}, so the outer object is
    // checked before it is searched. The label is stored as given, without check_label, and is
    // compared when an event is delivered.
    const nlohmann::json* target = find_argument(args, "target");
    if (target == nullptr || !target->is_object())
        return respond.reject(argument_complaint(command, "target", target, "an object"));
    const nlohmann::json* label = find_argument(*target, "label");
    if (label == nullptr || !label->is_string())
        return respond.reject(argument_complaint(command, "target.label", label, "a string"));
    auto handler = integer_argument(args, command, "handler");
    if (!handler) return respond.reject(handler.error());
    const uint64_t id = add_listener(runtime.events, *event, label->get<std::string>(), *handler);
    // The decimal digits are already valid JSON, so the first listener of a run is answered with
    // {"ok":1}. The page hands this number back as eventId.
    respond.resolve(std::to_string(id));
}

void unlisten(Runtime& runtime, const std::string& command, const nlohmann::json& args, const ipc::Responder& respond) {
    auto event = text_argument(args, command, "event");
    if (!event) return respond.reject(event.error());
    auto id = integer_argument(args, command, "eventId");
    if (!id) return respond.reject(id.error());
    // The listener has to match both event and id. The page gets null whether or not one was
    // removed.
    remove_listener(runtime.events, *event, uint64_t(*id));
    respond.resolve("null");
}

void emit(Runtime& runtime, const std::string& command, const nlohmann::json& args, const ipc::Responder& respond) {
    auto event = text_argument(args, command, "event");
    if (!event) return respond.reject(event.error());
    // A call without a payload delivers JSON null. The named object lets the conditional below
    // pick between two references, so a large payload is not copied.
    const nlohmann::json no_payload;
    const nlohmann::json* payload = find_argument(args, "payload");
    emit_event(runtime, *event, "", payload ? *payload : no_payload);
    respond.resolve("null");
}

}  // namespace

bool is_builtin_command(std::string_view command) {
    // The match is exact and case-sensitive.
    return std::ranges::find(builtin_commands, command) != builtin_commands.end();
}

// The handlers answer once on each of their paths, so nothing may answer after them; hence the
// returns.
void run_builtin_command(Runtime& runtime, const std::string& command, const nlohmann::json& args,
                         ipc::Responder respond) {
    if (command == "host:window.set_title") return set_title(runtime, command, args, respond);
    if (command == "host:window.title") return title(runtime, command, args, respond);
    if (command == "host:event.listen") return listen(runtime, command, args, respond);
    if (command == "host:event.unlisten") return unlisten(runtime, command, args, respond);
    if (command == "host:event.emit") return emit(runtime, command, args, respond);
    respond.reject("unknown command " + command);
}

void emit_event(Runtime& runtime, std::string_view event, std::string_view target, const nlohmann::json& payload) {
    // Without a web view the event is dropped, not queued. This covers calls before the window
    // exists and after on_destroy.
    if (runtime.web_view == nullptr) return;
    // The scripts are finished strings, so the loop does not walk the live listener list. They run
    // without a completion callback, and a script's failure is not reported back.
    for (const std::string& script : delivery_scripts(runtime.events, event, target, payload))
        webkit_web_view_evaluate_javascript(runtime.web_view, script.c_str(), gssize(script.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
}

}  // namespace zelvo::host
