// open_project_site: the project's web site in the default browser.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "ipc/invoke.hpp"

namespace zelvo {

// The page shows this host name in its footer and notices.
inline constexpr std::string_view project_site_address = "https://zelvo.example.org/";

// Hands an address to the system's handler; false when none could start.
using UriOpener = std::function<bool(const std::string& uri)>;

// What a launcher started for an address: nothing, or a handler, with its
// process when that is a child of ours that may still fail at once.
struct LaunchedHandler {
    bool started = false;
    pid_t child = 0;
};

using HandlerLauncher = std::function<LaunchedHandler(const std::string& uri)>;

// The system's default handler for the address, through GIO.
LaunchedHandler launch_default_handler(const std::string& uri);

// How long a launched handler may still fail and count as not started.
inline constexpr std::chrono::milliseconds early_failure_wait{500};

// Launches the handler and waits, at most `wait`, for it to fail: a child
// that ends within that time other than with success means no browser
// started; one still running, or ended with success, started.
bool open_and_watch(const std::string& uri, const HandlerLauncher& launch,
                    std::chrono::milliseconds wait = early_failure_wait);

// open_and_watch with the default handler.
bool open_with_default_handler(const std::string& uri);

// The task's body: resolves with null when the site opened, else rejects
// with null (no error record: the page shows its own notice).
void open_project_site(const ipc::Responder& respond, const UriOpener& open);

}  // namespace zelvo
