// Checks of host commands against the permission list.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "host/context.hpp"

namespace zelvo::host {

// Where a call comes from: its window and the address of the calling page.
struct Caller {
    std::string_view window_label;
    std::string_view page_uri;
};

// The origin the host serves its own page from.
inline constexpr std::string_view app_origin = "zelvo://localhost";

// Nothing when the grant allows the call, else the refusal text.
std::expected<void, std::string> check_permission(const PermissionList& permissions, std::string_view command,
                                                  const Caller& caller);

// True when the address is a page of the application's own scheme.
bool is_app_page(std::string_view uri);

}  // namespace zelvo::host
