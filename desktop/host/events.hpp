// The page's event listeners and the scripts that deliver events to them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvo::host {

struct Listener {
    uint64_t id = 0;
    std::string event;
    std::string target;   // web view label
    int64_t handler = 0;  // the page's callback number
};

struct EventListeners {
    uint64_t next_id = 1;
    std::vector<Listener> listeners;
};

// Keeps a listener and gives its event id.
uint64_t add_listener(EventListeners& all, std::string event, std::string target, int64_t handler);

void remove_listener(EventListeners& all, std::string_view event, uint64_t id);

// One script per listener of the event; an empty target reaches every listener.
std::vector<std::string> delivery_scripts(const EventListeners& all, std::string_view event, std::string_view target,
                                          const nlohmann::json& payload);

}  // namespace zelvo::host
