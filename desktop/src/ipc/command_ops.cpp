#include "ipc/dispatch.hpp"

namespace zelvo::ipc {

CommandOps default_command_ops() {
    // Each command is registered here once its operation exists.
    return {};
}

}  // namespace zelvo::ipc
