// Test build only: WebDriver may drive the window, and tests may fake drops.
#ifdef ZELVO_AUTOMATION

#include <string>
#include <vector>

#include "host/drop.hpp"
#include "host/runtime.hpp"

namespace zelvo::host {

namespace {

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
    return static_cast<Runtime*>(data)->web_view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    const auto& runtime = *static_cast<Runtime*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, runtime.context.identity.product_name.c_str());
    const SemanticVersion& v = runtime.context.identity.semantic_version;
    webkit_application_info_set_version(info, guint64(v.major), guint64(v.minor), guint64(v.patch));
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

void allow_automation(Runtime& runtime) {
    webkit_web_context_set_automation_allowed(runtime.web_context, TRUE);
    g_signal_connect(runtime.web_context, "automation-started", G_CALLBACK(on_automation_started),
                     &runtime);
}

// {"paths": [...]}: enter, over and drop, as a native drag of those files would give.
void simulate_drop(Runtime& runtime, const nlohmann::json& args, ipc::Responder respond) {
    std::vector<std::string> uris;
    if (args.is_object() && args.contains("paths") && args["paths"].is_array())
        for (const nlohmann::json& p : args["paths"])
            if (p.is_string()) {
                gchar* uri = g_filename_to_uri(p.get<std::string>().c_str(), nullptr, nullptr);
                if (uri) uris.emplace_back(uri);
                g_free(uri);
            }
    std::vector<const char*> list;
    for (const std::string& u : uris) list.push_back(u.c_str());
    list.push_back(nullptr);
    const std::vector<std::string> paths = paths_from_uris(list.data());
    const std::string& view = runtime.window_label;
    emit_event(runtime, "drag-enter", view, paths_payload(paths, 40, 40));
    emit_event(runtime, "drag-over", view, {{"position", position_json(60, 60)}});
    emit_event(runtime, "drag-drop", view, paths_payload(paths, 60, 60));
    respond.resolve("null");
}

}  // namespace zelvo::host

#endif
