// The error record a failed command answers with.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vcf_core/error.hpp"

namespace zelvo::ipc {

struct CommandError {
    std::string code;     // one of the ten codes
    std::string message;  // never shown by the page

    bool operator==(const CommandError&) const = default;
};

// The codes by vcf_core::ErrorKind, in kind order; no other code is sent.
inline constexpr std::array<std::string_view, 10> command_error_codes = {
    "io",
    "csv",
    "excel_read",
    "excel_write",
    "too_many_rows",
    "too_many_contacts",
    "vcf_line_too_long",
    "unsupported_format",
    "empty_result",
    "invalid_input",
};

constexpr std::string_view command_error_code(vcf_core::ErrorKind kind) {
    return command_error_codes[static_cast<std::size_t>(kind)];
}

// The code of the error's kind, with the core's message.
CommandError to_command_error(vcf_core::CoreError error);

// The command layer's own check failed: the message is sent as given.
CommandError invalid_input_error(std::string message);

// {"code":…,"message":…}: the value a failed call is rejected with.
nlohmann::json command_error_to_json(const CommandError& error);

}  // namespace zelvo::ipc
