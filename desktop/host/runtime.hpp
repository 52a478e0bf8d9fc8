// The host's state while the application runs (private to the host).
#pragma once

#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/builder.hpp"
#include "host/events.hpp"
#include "host/scheme.hpp"

namespace zelvo::host {

// Where a drag over the web view stands.
struct DragState {
    bool inside = false;
    bool enter_pending = false;  // drag-enter waits for the dragged paths
    bool drop_pending = false;   // drag-drop waits for the dropped paths
    guint leave_source = 0;      // a leave that a drop may still cancel
    double x = 0;
    double y = 0;
};

struct Runtime {
    AppContext context;
    SchemeState scheme;
    std::vector<Service> services;
    InvokeHandler invoke_handler;
    GtkApplication* application = nullptr;
    WebKitWebContext* web_context = nullptr;
    WebKitUserContentManager* content = nullptr;
    GtkWindow* window = nullptr;
    WebKitWebView* web_view = nullptr;
    std::string window_label;
    EventListeners events;
    DragState drag;
};

// The window of the configuration and its web view, on the first ready event.
void create_main_window(Runtime& runtime);

// Serves the asset table under the application scheme.
void register_app_scheme(Runtime& runtime);

// The script-message handler "zelvo" and the page scripts.
void install_bridge(Runtime& runtime);

// Turns native drags of files over the web view into the page's events.
void watch_file_drops(Runtime& runtime);

// Delivers an event to its listeners; an empty target reaches all of them.
void emit_event(Runtime& runtime, std::string_view event, std::string_view target, const nlohmann::json& payload);

// A responder that answers a script message once, on the main thread.
ipc::Responder make_responder(WebKitScriptMessageReply* reply, JSCContext* js);

// The host's own window and event commands.
bool is_builtin_command(std::string_view command);
void run_builtin_command(Runtime& runtime, const std::string& command, const nlohmann::json& args,
                         ipc::Responder respond);

#ifdef ZELVO_AUTOMATION
// Test build only: lets WebDriver drive the window, and gives the tests a
// window to drag files from.
void allow_automation(Runtime& runtime);
void open_drag_source(Runtime& runtime, const nlohmann::json& args, ipc::Responder respond);
#endif

}  // namespace zelvo::host
