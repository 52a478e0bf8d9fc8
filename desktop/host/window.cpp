// The configured window and its web view.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/permissions.hpp"
#include "host/runtime.hpp"

#ifdef ZELVO_FIRST_FRAME
#include "first_frame.h"
#endif

namespace zelvo::host {

namespace {

// Being noreturn, it lets create_main_window use its pointers after a failed check without another
// branch. The exit does not unwind the caller's stack.
[[noreturn]] void setup_failed(const std::string& description) {
    std::fprintf(stderr, "setting up the application failed: %s\n", description.c_str());
    std::exit(101);
}

// The window shows the application's own page and nothing else: a dropped
// file or a stray link never replaces it.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    // FALSE leaves the decision to WebKit's default handling, here for new windows and responses,
    // and below for the application's own pages. TRUE says the decision was made here.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitURIRequest* request = webkit_navigation_action_get_request(
        webkit_navigation_policy_decision_get_navigation_action(navigation));
    if (is_app_page(webkit_uri_request_get_uri(request))) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// Until the commit the old page is still running and needs its listeners, so an earlier load event
// would be too soon. next_id is left alone, so a new page does not get ids of the old one.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // A new page has its own callbacks: the old listeners are gone with the old page.
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<Runtime*>(data)->events.listeners.clear();
}

// WebKit sends this when the page's script closes its window.
void on_close(WebKitWebView*, gpointer data) {
    auto& runtime = *static_cast<Runtime*>(data);
    if (runtime.window) gtk_window_close(runtime.window);
}

// emit_event, check_label and on_close test these pointers for null, so they must be cleared
// before anyone uses the dead widgets.
void on_destroy(GtkWidget*, gpointer data) {
    auto& runtime = *static_cast<Runtime*>(data);
    runtime.window = nullptr;
    runtime.web_view = nullptr;
}

void set_icon(GtkWindow* window, const Icon& icon) {
    // Four bytes per pixel are required: a 32 by 32 icon needs exactly 4096. Anything else leaves
    // the window without this icon. The cast comes first so that the product is not computed in
    // int.
    if (icon.width <= 0 || icon.rgba.size() != std::size_t(icon.width) * icon.height * 4) return;
    // The pixels are not copied, so the icon data in the runtime's context must stay in place as
    // long as the pixbuf is used.
    GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height,
                                                  icon.width * 4);
    gtk_window_set_icon(window, pixbuf);
    // The window holds its own reference to the icon.
    g_object_unref(pixbuf);
    g_bytes_unref(bytes);
}

}  // namespace

void create_main_window(Runtime& runtime) {
    if (runtime.window != nullptr) return;  // created once, never again
    const WindowConfig* config = nullptr;
    // The loop does not stop at a match, so the last window marked create_at_start is the one
    // used.
    for (const WindowConfig& w : runtime.context.windows)
        if (w.create_at_start) config = &w;
    if (config == nullptr) setup_failed("the configuration has no window");
    runtime.window_label = config->label;

    GtkWidget* window = gtk_application_window_new(runtime.application);
    runtime.window = GTK_WINDOW(window);
    gtk_window_set_title(runtime.window, config->title.c_str());
    gtk_window_set_default_size(runtime.window, int(config->width), int(config->height));
    GdkGeometry hints{};
    hints.min_width = int(config->min_width);
    hints.min_height = int(config->min_height);
    gtk_window_set_geometry_hints(runtime.window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(runtime.window, config->resizable);
    gtk_window_set_decorated(runtime.window, config->decorations);
    gtk_window_set_accept_focus(runtime.window, config->focus);
    set_icon(runtime.window, runtime.context.window_icon);
    // The signal handlers get the bare address of the runtime, which must therefore outlive the
    // window and the view.
    g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), &runtime);

#ifdef ZELVO_AUTOMATION
    constexpr gboolean automated = TRUE;
#else
    constexpr gboolean automated = FALSE;
#endif
    // These properties can be set only during construction, which is why the view is made with
    // g_object_new.
    GObject* view = G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", runtime.web_context,
                                          "user-content-manager", runtime.content, "is-controlled-by-automation",
                                          automated, nullptr));
    if (view == nullptr || !WEBKIT_IS_WEB_VIEW(view)) setup_failed("the web view cannot be created");
    runtime.web_view = WEBKIT_WEB_VIEW(view);
    // The handlers are connected before the load below, so the first page passes through them too.
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &runtime);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &runtime);
    g_signal_connect(view, "close", G_CALLBACK(on_close), &runtime);
    if (config->file_drop) watch_file_drops(runtime);

    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
#ifdef ZELVO_FIRST_FRAME
    watch_first_frame(runtime.content, window, ".start");
#endif
    const std::string page = std::string(app_origin) + "/" + config->page;
    webkit_web_view_load_uri(runtime.web_view, page.c_str());
    // This shows the web view along with the window. Otherwise both stay hidden, though the page
    // is already loading.
    if (config->visible) gtk_widget_show_all(window);
    gtk_widget_grab_focus(GTK_WIDGET(view));
}

}  // namespace zelvo::host
