// The desktop host: a window with a web view showing the compiled-in page.
//
// Use: make_builder, register_service (each service once), set_invoke_handler,
// then build with the application's context and run.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/context.hpp"
#include "ipc/invoke.hpp"

typedef struct _GtkWindow GtkWindow;

namespace zelvo::host {

// One call of a host command that a service answers.
struct ServiceCall {
    std::string command;
    nlohmann::json args;
    ipc::Responder respond;
    GtkWindow* window = nullptr;  // the calling page's window
};

struct Service {
    std::string name;
    std::vector<std::string> commands;        // the host commands it answers
    std::function<void(ServiceCall)> handle;  // runs on the main thread
    std::function<void()> setup;              // runs once when the application is built
    std::string page_script;                  // added to every page of the application
};

// Every call the host does not answer itself; false when it declines the name.
using InvokeHandler = std::function<bool(ipc::InvokeCall)>;

struct Builder {
    std::vector<Service> services;
    InvokeHandler invoke_handler;
};

struct Runtime;

struct App {
    std::unique_ptr<Runtime> runtime;
    App();
    explicit App(std::unique_ptr<Runtime> r);
    App(App&&) noexcept;
    App& operator=(App&&) noexcept;
    ~App();
};

Builder make_builder();

void register_service(Builder& builder, Service service);

void set_invoke_handler(Builder& builder, InvokeHandler handler);

// Fails without a display.
std::expected<App, std::string> build(Builder builder, AppContext context);

// Runs the event loop on this thread and ends the process with its exit code:
// 0 once the last window has closed.
[[noreturn]] void run(App app);

}  // namespace zelvo::host
