// The error record a failed command answers with.
#pragma once

#include <string>

namespace zelvo::ipc {

struct CommandError {
    std::string code;     // one of the ten codes
    std::string message;  // never shown by the page

    bool operator==(const CommandError&) const = default;
};

}  // namespace zelvo::ipc
