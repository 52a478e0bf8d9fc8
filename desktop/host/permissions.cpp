/*
 * Decides whether a calling page may run a host command: the command needs a grant, a local_only
 * grant also needs an application page, and one of the grant's window patterns must match the
 * caller's label.
 */
#include "host/permissions.hpp"

#include <algorithm>

#include <fnmatch.h>

namespace zelvo::host {

bool is_app_page(std::string_view uri) {
    return uri.starts_with(app_origin) && uri.size() > app_origin.size() && uri[app_origin.size()] == '/';
}

std::expected<void, std::string> check_permission(const PermissionList& permissions, std::string_view command,
                                                  const Caller& caller) {
    // fnmatch needs a terminated string, which a view does not promise.
    const std::string label(caller.window_label);
    const auto it = permissions.find(command);
    const bool allowed = it != permissions.end() && (!it->second.local_only || is_app_page(caller.page_uri)) &&
                         std::ranges::any_of(it->second.window_patterns, [&](const std::string& pattern) {
                             // The glob must cover the whole label: "ma*" matches "mainly", "main"
                             // does not. A grant without patterns allows nothing.
                             return fnmatch(pattern.c_str(), label.c_str(), 0) == 0;
                         });
    if (allowed) return {};
    return std::unexpected("host command " + std::string(command) + " is not allowed in window " + label);
}

}  // namespace zelvo::host
