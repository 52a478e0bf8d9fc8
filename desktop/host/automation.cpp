// Test build only: WebDriver may drive the window, and tests get a window to
// drag files from.
#ifdef ZELVO_AUTOMATION

#include <climits>
#include <expected>
#include <string>
#include <vector>

#include "host/arguments.hpp"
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
    g_signal_connect(runtime.web_context, "automation-started", G_CALLBACK(on_automation_started), &runtime);
}

struct DragSource {
    std::vector<std::string> uris;
};

void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer p) {
    const auto* source = static_cast<const DragSource*>(p);
    std::vector<gchar*> list;
    for (const std::string& uri : source->uris) list.push_back(const_cast<gchar*>(uri.c_str()));
    list.push_back(nullptr);
    gtk_selection_data_set_uris(data, list.data());
}

namespace {

constexpr std::string_view drag_source_command = "host:test.drag_source";

// A position of the source window: an integer, or `fallback` when absent.
std::expected<int, std::string> coordinate(const nlohmann::json& args, std::string_view key, int fallback) {
    const nlohmann::json* found = find_argument(args, key);
    if (found == nullptr) return fallback;
    auto value = integer_argument(args, drag_source_command, key);
    if (value && (*value < INT_MIN || *value > INT_MAX))
        return std::unexpected(argument_complaint(drag_source_command, key, found, "an integer of 32 bits"));
    if (!value) return std::unexpected(value.error());
    return int(*value);
}

}  // namespace

// {"paths": [...], "x": X, "y": Y}: a small window at X, Y from which the
// test drags those files with the X test pointer, as a file manager would.
void open_drag_source(Runtime&, const nlohmann::json& args, ipc::Responder respond) {
    const auto x = coordinate(args, "x", 1000);
    if (!x) return respond.reject(x.error());
    const auto y = coordinate(args, "y", 100);
    if (!y) return respond.reject(y.error());
    auto* source = new DragSource;
    if (const nlohmann::json* paths = find_argument(args, "paths"); paths && paths->is_array())
        for (const nlohmann::json& p : *paths)
            if (p.is_string()) {
                gchar* uri = g_filename_to_uri(p.get<std::string>().c_str(), nullptr, nullptr);
                if (uri) source->uris.emplace_back(uri);
                g_free(uri);
            }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    gtk_window_move(GTK_WINDOW(window), *x, *y);
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(box), gtk_label_new("files"));
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    g_signal_connect_data(
        box, "drag-data-get", G_CALLBACK(on_drag_data_get), source,
        [](gpointer p, GClosure*) { delete static_cast<DragSource*>(p); }, GConnectFlags(0));
    gtk_widget_show_all(window);
    respond.resolve("null");
}

}  // namespace zelvo::host

#endif
