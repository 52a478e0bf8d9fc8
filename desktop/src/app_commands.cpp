#include "app_commands.hpp"

namespace zelvo {

ipc::CommandOps with_project_site(ipc::CommandOps ops, std::function<TaskPool&()> pool, UriOpener open) {
    ops.open_project_site = [pool = std::move(pool), open = std::move(open)](ipc::Responder respond) {
        pool().post([open, respond = std::move(respond)] { open_project_site(respond, open); });
    };
    return ops;
}

ipc::CommandOps app_command_ops() {
    // The pool starts with the first open_project_site, not with the program.
    return with_project_site(ipc::default_command_ops(), shared_task_pool, open_with_default_handler);
}

}  // namespace zelvo
