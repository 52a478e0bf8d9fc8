// The page's messages: host commands behind the permission list, the rest
// to the invoke handler.
#include <algorithm>
#include <optional>
#include <string>

#include "host/bridge_script.hpp"
#include "host/permissions.hpp"
#include "host/runtime.hpp"
#include "ipc/json_reading.hpp"

namespace zelvo::host {

namespace {

// Far beyond any message of the page. Copying or writing a value takes stack
// in proportion to its depth, and any script of the page may post a message.
constexpr std::size_t max_message_depth = 512;

const Service* service_for(const Runtime& runtime, std::string_view command) {
    for (const Service& service : runtime.services)
        if (std::ranges::find(service.commands, command) != service.commands.end()) return &service;
    return nullptr;
}

void route(Runtime& runtime, std::string command, nlohmann::json args, ipc::Responder respond) {
#ifdef ZELVO_AUTOMATION
    if (command == "host:test.drag_source") return open_drag_source(runtime, args, std::move(respond));
#endif
    const Service* service = service_for(runtime, command);
    if (service != nullptr || is_builtin_command(command)) {
        const char* uri = webkit_web_view_get_uri(runtime.web_view);
        const Caller caller{runtime.window_label, uri ? uri : ""};
        if (auto allowed = check_permission(runtime.context.permissions, command, caller); !allowed)
            return respond.reject(allowed.error());
        if (service != nullptr)
            return service->handle({std::move(command), std::move(args), std::move(respond), runtime.window});
        return run_builtin_command(runtime, command, args, std::move(respond));
    }
    const ipc::Responder fallback = respond;
    const bool handled = runtime.invoke_handler &&
                         runtime.invoke_handler({command, std::move(args), std::move(respond)});
    if (!handled) fallback.reject("unknown command " + command);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto& runtime = *static_cast<Runtime*>(data);
    ipc::Responder respond = make_responder(reply, jsc_value_get_context(value));

    std::optional<nlohmann::json> read;
    if (jsc_value_is_string(value)) {
        gchar* text = jsc_value_to_string(value);
        read = ipc::parse_json_text(text, max_message_depth);
        g_free(text);
    }
    nlohmann::json message = read ? std::move(*read) : nlohmann::json();
    const auto cmd = message.is_object() ? message.find("cmd") : message.end();
    if (!message.is_object() || cmd == message.end() || !cmd->is_string()) {
        respond.reject("the host could not read the message");
        return TRUE;
    }
    const auto args = message.find("args");
    route(runtime, cmd->get<std::string>(), args == message.end() ? nlohmann::json::object() : std::move(*args),
          std::move(respond));
    return TRUE;
}

}  // namespace

void install_bridge(Runtime& runtime) {
    runtime.content = webkit_user_content_manager_new();
    std::string source(bridge_script());
    for (const Service& service : runtime.services) source += "\n" + service.page_script;
    const std::string own_pages = std::string(app_origin) + "/*";
    const gchar* allow[] = {own_pages.c_str(), nullptr};
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
    webkit_user_content_manager_add_script(runtime.content, script);
    webkit_user_script_unref(script);

    g_signal_connect(runtime.content, "script-message-with-reply-received::zelvo", G_CALLBACK(on_message), &runtime);
    webkit_user_content_manager_register_script_message_handler_with_reply(runtime.content, "zelvo", nullptr);
}

}  // namespace zelvo::host
