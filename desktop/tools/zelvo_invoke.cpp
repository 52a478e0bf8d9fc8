// zelvo-invoke COMMAND [ARGUMENT_JSON]: one invoke call without a window.
// The body comes from the second argument or, without it, from standard
// input; text that is not JSON arrives as a raw body, as the host would
// deliver it. Prints one line, "resolve JSON" or "reject JSON".
#include <atomic>
#include <cstdio>
#include <future>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app_commands.hpp"
#include "ipc/json_reading.hpp"

namespace {

using zelvo::ipc::InvokeBody;
using zelvo::ipc::Responder;

InvokeBody parse_body(std::string text) {
    // Duplicate member names keep the last occurrence.
    auto json = zelvo::ipc::parse_json_text(text);
    if (!json) return zelvo::ipc::RawBody{std::move(text)};
    return std::move(*json);
}

// The one answer, from whichever thread gives it.
struct Answer {
    std::promise<std::string> line;
    std::atomic<bool> given = false;

    void give(std::string text) {
        if (!given.exchange(true)) line.set_value(std::move(text));
    }
};

Responder line_responder(const std::shared_ptr<Answer>& answer) {
    return {
        [answer](std::string json_text) { answer->give("resolve " + json_text); },
        [answer](nlohmann::json value) {
            // Never throws on text that is not UTF-8.
            answer->give("reject " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        },
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: zelvo-invoke COMMAND [ARGUMENT_JSON]\n";
        return 2;
    }
    std::string text;
    if (argc == 3) {
        text = argv[2];
    } else {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    auto answer = std::make_shared<Answer>();
    std::future<std::string> line = answer->line.get_future();
    zelvo::ipc::answer_invoke({argv[1], parse_body(std::move(text)), line_responder(answer)}, zelvo::app_command_ops());
    answer.reset();

    try {
        // An asynchronous command answers from its task; wait for it.
        std::cout << line.get() << '\n' << std::flush;
    } catch (const std::future_error&) {
        std::cerr << "zelvo-invoke: the command ended without an answer\n";
        return 1;
    }
    return 0;
}
