// Until the command layer lands: every name is declined, so the host answers
// "unknown command NAME".
#include "dispatch.hpp"

namespace zelvo::ipc {

bool dispatch_command(InvokeCall) {
    return false;
}

}  // namespace zelvo::ipc
