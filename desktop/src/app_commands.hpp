// The commands the window and the headless driver both serve.
#pragma once

#include <functional>

#include "ipc/dispatch.hpp"
#include "project_site.hpp"
#include "task_pool.hpp"

namespace zelvo {

// `ops` with open_project_site started as a task on the pool that `pool`
// gives at the call, opening through `open`; the call's arguments are
// never read.
ipc::CommandOps with_project_site(ipc::CommandOps ops, std::function<TaskPool&()> pool, UriOpener open);

// The file commands, and open_project_site on the shared pool and the
// system's browser.
ipc::CommandOps app_command_ops();

}  // namespace zelvo
