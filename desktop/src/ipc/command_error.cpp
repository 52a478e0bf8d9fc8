#include "ipc/command_error.hpp"

namespace zelvo::ipc {

CommandError to_command_error(vcf_core::CoreError error) {
    return {std::string(command_error_code(error.kind())), error.message()};
}

CommandError invalid_input_error(std::string message) { return {"invalid_input", std::move(message)}; }

nlohmann::json command_error_to_json(const CommandError& error) {
    // The object keeps its members sorted by name, which is this order.
    return nlohmann::json{{"code", error.code}, {"message", error.message}};
}

}  // namespace zelvo::ipc
