#include "host/drop.hpp"

#include <glib.h>

namespace zelvo::host {

std::vector<std::string> paths_from_uris(const char* const* uris) {
    std::vector<std::string> paths;
    for (; uris != nullptr && *uris != nullptr; ++uris) {
        gchar* path = g_filename_from_uri(*uris, nullptr, nullptr);
        if (path == nullptr) continue;  // not a local file
        paths.emplace_back(path);
        g_free(path);
    }
    return paths;
}

nlohmann::json position_json(double x, double y) { return {{"x", x}, {"y", y}}; }

nlohmann::json paths_payload(const std::vector<std::string>& paths, double x, double y) {
    return {{"paths", paths}, {"position", position_json(x, y)}};
}

}  // namespace zelvo::host
