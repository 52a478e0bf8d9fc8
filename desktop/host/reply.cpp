// Answers to the page's messages, always given on the main thread.
#include <atomic>
#include <memory>
#include <string>

#include "host/json_text.hpp"
#include "host/runtime.hpp"

namespace zelvo::host {

namespace {

// Shared by the two callbacks of a responder and by an answer on its way to the main thread. It
// holds its own reference to both handles until the last of these is gone.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* js;
    // Atomic because resolve and reject may be called from different threads.
    std::atomic<bool> answered{false};

    PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
        : reply(webkit_script_message_reply_ref(r)), js(JSC_CONTEXT(g_object_ref(c))) {}
    // A copy would release the same two references twice.
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    // The last owner may be a worker thread: WebKit objects go on the main one.
    ~PendingReply() {
        // The handles are copied out because this object is gone by the time a queued callback
        // runs.
        struct Handles {
            WebKitScriptMessageReply* reply;
            JSCContext* js;
        };
        g_main_context_invoke(
            nullptr,
            [](gpointer p) -> gboolean {
                auto* h = static_cast<Handles*>(p);
                webkit_script_message_reply_unref(h->reply);
                g_object_unref(h->js);
                delete h;
                return G_SOURCE_REMOVE;
            },
            new Handles{reply, js});
    }
};

struct Answer {
    std::shared_ptr<PendingReply> pending;
    std::string json;  // {"ok": V} or {"err": V}
};

gboolean give_answer(gpointer data) {
    auto* answer = static_cast<Answer*>(data);
    JSCContext* js = answer->pending->js;
    JSCValue* value = jsc_value_new_from_json(js, answer->json.c_str());
    // Text that is not valid JSON leaves an exception in the context. A result of "{" makes
    // {"ok":{}, for example. The exception is cleared and a fixed error sent, so the page still
    // gets an answer.
    if (value == nullptr || jsc_value_is_undefined(value)) {
        if (value) g_object_unref(value);
        jsc_context_clear_exception(js);
        value = jsc_value_new_from_json(js, R"({"err":"the host could not read the answer"})");
    }
    webkit_script_message_reply_return_value(answer->pending->reply, value);
    g_object_unref(value);
    return G_SOURCE_REMOVE;
}

void answer_once(const std::shared_ptr<PendingReply>& pending, std::string json) {
    // exchange gives the previous value: the first caller sees false and goes on, later ones see
    // true and their answer is dropped.
    if (pending->answered.exchange(true)) return;
    // The last argument frees the Answer after give_answer has run, and with it that share of the
    // pending reply.
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, give_answer, new Answer{pending, std::move(json)},
                               [](gpointer p) { delete static_cast<Answer*>(p); });
}

}  // namespace

ipc::Responder make_responder(WebKitScriptMessageReply* reply, JSCContext* js) {
    auto pending = std::make_shared<PendingReply>(reply, js);
    // The first callback pastes in ready JSON text, the second wraps a value and serializes it, so
    // an error may be a plain string.
    return {
        [pending](std::string result) { answer_once(pending, "{\"ok\":" + result + "}"); },
        [pending](nlohmann::json value) {
            const nlohmann::json wrapped = {{"err", std::move(value)}};
            answer_once(pending, json_text(wrapped));
        },
    };
}

}  // namespace zelvo::host
