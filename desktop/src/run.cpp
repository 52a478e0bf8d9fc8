/*
 * Starts the desktop program: it registers the dialog service and the command handler, builds the
 * application context on a separate thread, then builds and runs the app. Startup failures are
 * reported on stderr and end the process with status 101.
 */
#include "run.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app_commands.hpp"
#include "app_context.hpp"
#include "embedded_assets.hpp"
#include "host/builder.hpp"
#include "host/dialog_service.hpp"
#include "ipc/dispatch.hpp"

namespace zelvo {

namespace {

// 8388608 bytes. The failure text in context_on_own_thread names this size in words and must
// change with it.
constexpr std::size_t context_stack_size = 8 * 1024 * 1024;
// 32 characters; Linux keeps the first 15.
constexpr char context_thread_name[] = "zelvo-generated-context-creation";

// Carries the input to the new thread and the result back. An empty context after the join means
// that building failed.
struct ContextJob {
    host::AssetTable assets;
    std::optional<host::AppContext> context;
};

std::string thread_name() {
    // On Linux the main thread's id equals the process id. The buffer below holds 15 characters
    // and the closing zero.
    if (gettid() == getpid()) return "main";
    char name[16] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return "?";
    return name;
}

// The thread and the position, then "MESSAGE: DESCRIPTION".
void report_failure(std::string_view message, std::string_view description, std::source_location where) {
    std::string_view file = where.file_name();  // from the repository's root on
    // The last match counts: "/home/desktop/zelvo/desktop/src/run.cpp" becomes
    // "desktop/src/run.cpp".
    if (const auto at = file.rfind("desktop/"); at != std::string_view::npos) file.remove_prefix(at);
    std::fprintf(stderr, "thread '%s' stopped at %.*s:%u:\n%.*s: %.*s\n", thread_name().c_str(), int(file.size()),
                 file.data(), unsigned(where.line()), int(message.size()), message.data(), int(description.size()),
                 description.data());
}

void* create_context(void* data) {
    auto& job = *static_cast<ContextJob*>(data);
    // pthread_setname_np refuses longer names instead of cutting them, so the cut to
    // "zelvo-generated" happens here.
    const std::string name(context_thread_name, 15);
    pthread_setname_np(pthread_self(), name.c_str());
    auto context = build_app_context(job.assets);
    if (!context) {
        report_failure("the application context cannot be built", context.error(), std::source_location::current());
        return nullptr;
    }
    job.context = std::move(*context);
    return nullptr;
}

// Builds the configuration on a thread of its own with a large stack.
host::AppContext context_on_own_thread(host::AssetTable assets) {
    ContextJob job{assets, std::nullopt};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, context_stack_size);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, create_context, &job);
    pthread_attr_destroy(&attributes);
    // pthread_create returns its error number and does not set errno. stop_process must not
    // return, or the join would use a thread that was never set.
    if (error != 0) stop_process("unable to create thread with 8MiB stack", std::strerror(error));
    // The job lives on this stack, so the thread must end before this function reads it or
    // returns.
    pthread_join(thread, nullptr);
    if (!job.context) {
        std::fputs("the generated application context failed during its creation\n", stderr);
        // Unlike std::exit, this runs no exit handlers or static destructors. The cause was
        // already printed by create_context.
        std::_Exit(101);
    }
    return std::move(*job.context);
}

}  // namespace

void stop_process(std::string_view message, std::string_view description, std::source_location where) {
    report_failure(message, description, where);
    std::exit(101);
}

void run() {
    host::Builder builder = host::make_builder();
    host::register_service(builder, host::dialog_service());
    // The handler owns its copy of the command table, so it does not depend on this function's
    // locals.
    host::set_invoke_handler(builder, [ops = app_command_ops()](ipc::InvokeCall call) {
        return ipc::dispatch_command(std::move(call), ops);
    });
    host::AppContext context = context_on_own_thread(embedded_assets());
    // Takes the builder over, so services and the handler have to be registered before this point.
    auto app = host::build(std::move(builder), std::move(context));
    if (!app) stop_process("error while running the Zelvo desktop application", app.error());
    host::run(std::move(*app));
}

}  // namespace zelvo
