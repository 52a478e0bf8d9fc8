// The program's invoke handler: the five commands of the page.
#pragma once

#include "ipc/invoke.hpp"

namespace zelvo::ipc {

// True when the name is one of the five commands; the call is then answered.
bool dispatch_command(InvokeCall call);

}  // namespace zelvo::ipc
