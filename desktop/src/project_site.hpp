// open_project_site: the project's web site in the default browser.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ipc/invoke.hpp"

namespace zelvo {

// The page shows this host name in its footer and notices.
inline constexpr std::string_view project_site_address = "https://zelvo.example.org/";

// Hands an address to the system's handler; false when none could start.
using UriOpener = std::function<bool(const std::string& uri)>;

// The system's default handler for web addresses, through GIO.
bool open_with_default_handler(const std::string& uri);

// The task's body: resolves with null when the site opened, else rejects
// with null (no error record: the page shows its own notice).
void open_project_site(const ipc::Responder& respond, const UriOpener& open);

}  // namespace zelvo
