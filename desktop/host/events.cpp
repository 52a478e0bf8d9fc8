#include "host/events.hpp"

#include <algorithm>

#include "host/json_text.hpp"

namespace zelvo::host {

uint64_t add_listener(EventListeners& all, std::string event, std::string target, int64_t handler) {
    const uint64_t id = all.next_id++;
    all.listeners.push_back({id, std::move(event), std::move(target), handler});
    return id;
}

void remove_listener(EventListeners& all, std::string_view event, uint64_t id) {
    std::erase_if(all.listeners, [&](const Listener& l) { return l.id == id && l.event == event; });
}

std::vector<std::string> delivery_scripts(const EventListeners& all, std::string_view event, std::string_view target,
                                          const nlohmann::json& payload) {
    std::vector<std::string> scripts;
    // The payload is written once and never copied.
    const std::string payload_text = json_text(payload);
    for (const Listener& l : all.listeners) {
        if (l.event != event || (!target.empty() && l.target != target)) continue;
        scripts.push_back("window.__ZELVO_HOST__.deliver(" + std::to_string(l.handler) +
                          ", {\"event\":" + json_text(l.event) + ",\"id\":" + std::to_string(l.id) +
                          ",\"payload\":" + payload_text + "});");
    }
    return scripts;
}

}  // namespace zelvo::host
