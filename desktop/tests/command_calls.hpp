// One invoke call through the dispatcher, waited for, its answer parsed.
#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ipc/dispatch.hpp"

namespace zelvo::test {

struct Answer {
    bool resolved = false;
    nlohmann::json value;  // the parsed result, or the rejection value
};

// Waits for asynchronous commands too; an unanswered call gives a
// rejection with the text "no answer".
inline Answer invoke(const ipc::CommandOps& ops, std::string command, ipc::InvokeBody body) {
    auto promise = std::make_shared<std::promise<Answer>>();
    auto given = std::make_shared<std::atomic<bool>>(false);
    auto give = [promise, given](Answer answer) {
        if (!given->exchange(true)) promise->set_value(std::move(answer));
    };
    std::future<Answer> answer = promise->get_future();
    ipc::answer_invoke({std::move(command),
                        std::move(body),
                        {[give](std::string text) {
                             give({true, nlohmann::json::parse(text)});
                         },
                         [give](nlohmann::json value) {
                             give({false, std::move(value)});
                         }}},
                       ops);
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {false, "no answer"};
    return answer.get();
}

// The error code of a rejection with a CommandError, else "".
inline std::string code_of(const Answer& answer) {
    if (answer.resolved || !answer.value.is_object() || !answer.value.contains("code")) return {};
    return answer.value["code"].get<std::string>();
}

}  // namespace zelvo::test
