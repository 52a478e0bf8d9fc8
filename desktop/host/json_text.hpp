// JSON text for the page: compact, and invalid UTF-8 replaced rather than thrown on.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zelvo::host {

inline std::string json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zelvo::host
