// Dropped files as the page hears of them.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvo::host {

// Local paths of the file URIs of a text/uri-list, in the drag source's order.
std::vector<std::string> paths_from_uris(const char* const* uris);

nlohmann::json position_json(double x, double y);

// {"paths": [...], "position": {"x": X, "y": Y}}
nlohmann::json paths_payload(const std::vector<std::string>& paths, double x, double y);

}  // namespace zelvo::host
