// One invoke call as the host hands it to the program.
#pragma once

#include <functional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace zelvo::ipc {

// A body that is not JSON; no command accepts one.
struct RawBody {
    std::string bytes;
};

using InvokeBody = std::variant<nlohmann::json, RawBody>;

// Answers the call exactly once, from any thread.
struct Responder {
    std::function<void(std::string json_text)> resolve;
    std::function<void(nlohmann::json value)> reject;
};

struct InvokeCall {
    std::string command;
    InvokeBody body;
    Responder respond;
};

}  // namespace zelvo::ipc
