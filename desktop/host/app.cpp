#include <cstdlib>
#include <string>

#include "host/runtime.hpp"

namespace zelvo::host {

App::App() = default;
App::App(std::unique_ptr<Runtime> r) : runtime(std::move(r)) {}
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

Builder make_builder() { return {}; }

void register_service(Builder& builder, Service service) { builder.services.push_back(std::move(service)); }

void set_invoke_handler(Builder& builder, InvokeHandler handler) { builder.invoke_handler = std::move(handler); }

namespace {

void on_activate(GtkApplication*, gpointer data) { create_main_window(*static_cast<Runtime*>(data)); }

std::string data_folder(const char* base, const std::string& identifier) {
    gchar* path = g_build_filename(base, identifier.c_str(), nullptr);
    std::string out(path);
    g_free(path);
    return out;
}

}  // namespace

std::expected<App, std::string> build(Builder builder, AppContext context) {
    // The window's X11 class is the program name: the application id, as the
    // desktop entry's StartupWMClass expects (Wayland takes the id itself).
    if (!context.identity.identifier.empty()) g_set_prgname(context.identity.identifier.c_str());
    if (!gtk_init_check(nullptr, nullptr))
        return std::unexpected(std::string("cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)"));

    auto runtime = std::make_unique<Runtime>();
    runtime->context = std::move(context);
    runtime->services = std::move(builder.services);
    runtime->invoke_handler = std::move(builder.invoke_handler);

    // Several copies may run at once, each with its own window.
    runtime->application = gtk_application_new(runtime->context.identity.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
    g_set_application_name(runtime->context.identity.product_name.c_str());

    // The page is painted on the processor: a page this small needs no GPU,
    // and compiling GL shaders first would delay the first frame by a fifth of
    // a second on a software GL stack. The web process takes it from our
    // environment; a value the user set stays.
    g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);

    // The page keeps its language in local storage: it lives in the user's data folder.
    const std::string& id = runtime->context.identity.identifier;
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", data_folder(g_get_user_data_dir(), id).c_str(), "base-cache-directory",
        data_folder(g_get_user_cache_dir(), id).c_str(), nullptr);
    runtime->web_context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);

    register_app_scheme(*runtime);
    install_bridge(*runtime);
#ifdef ZELVO_AUTOMATION
    allow_automation(*runtime);
#endif
    for (const Service& service : runtime->services)
        if (service.setup) service.setup();

    g_signal_connect(runtime->application, "activate", G_CALLBACK(on_activate), runtime.get());
    return App(std::move(runtime));
}

void run(App app) {
    Runtime* runtime = app.runtime.release();  // lives as long as the process
    const int status = g_application_run(G_APPLICATION(runtime->application), 0, nullptr);
    std::exit(status);
}

}  // namespace zelvo::host
