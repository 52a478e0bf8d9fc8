#include "project_site.hpp"

#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace zelvo {

namespace {

void keep_pid(GDesktopAppInfo*, GPid pid, gpointer data) { *static_cast<pid_t*>(data) = pid; }

// Whether the child has not failed within `wait`. One still running is
// reaped by the main loop once it ends.
bool survives(pid_t child, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0 && errno != EINTR) return true;  // not ours to watch
        if (std::chrono::steady_clock::now() >= deadline) {
            g_child_watch_add(
                child, [](GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }, nullptr);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

LaunchedHandler launch_default_handler(const std::string& uri) {
    GAppInfo* app = nullptr;
    if (gchar* scheme = g_uri_parse_scheme(uri.c_str())) {
        app = g_app_info_get_default_for_uri_scheme(scheme);
        g_free(scheme);
    }
    // The reasons are not reported: the page only says the browser did not start.
    GError* error = nullptr;
    if (app == nullptr || !G_IS_DESKTOP_APP_INFO(app)) {
        // GIO's other ways (a portal, a handler by file type) show no process.
        if (app != nullptr) g_object_unref(app);
        const bool opened = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
        if (error != nullptr) g_error_free(error);
        return {opened, 0};
    }
    // Started as our own child, so that its exit shows. A handler that GIO
    // starts over D-Bus gives no process.
    pid_t child = 0;
    GList uris{const_cast<gchar*>(uri.c_str()), nullptr, nullptr};
    const bool started = g_desktop_app_info_launch_uris_as_manager(
        G_DESKTOP_APP_INFO(app), &uris, nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
        nullptr, keep_pid, &child, &error);
    if (error != nullptr) g_error_free(error);
    g_object_unref(app);
    return {started, started ? child : 0};
}

bool open_and_watch(const std::string& uri, const HandlerLauncher& launch, std::chrono::milliseconds wait) {
    const LaunchedHandler handler = launch(uri);
    if (!handler.started) return false;
    return handler.child <= 0 || survives(handler.child, wait);
}

bool open_with_default_handler(const std::string& uri) { return open_and_watch(uri, launch_default_handler); }

void open_project_site(const ipc::Responder& respond, const UriOpener& open) {
    if (open(std::string(project_site_address))) {
        respond.resolve("null");
    } else {
        respond.reject(nullptr);
    }
}

}  // namespace zelvo
