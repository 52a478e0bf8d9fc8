#include "project_site.hpp"

#include <gio/gio.h>

namespace zelvo {

bool open_with_default_handler(const std::string& uri) {
    GError* error = nullptr;
    const bool opened = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    // The reason is not reported: the page only says the browser did not start.
    if (error != nullptr) g_error_free(error);
    return opened;
}

void open_project_site(const ipc::Responder& respond, const UriOpener& open) {
    if (open(std::string(project_site_address))) {
        respond.resolve("null");
    } else {
        respond.reject(nullptr);
    }
}

}  // namespace zelvo
