// Serving the compiled-in page under zelvo://localhost/.
#include <memory>
#include <string>

#include "host/runtime.hpp"
#include "host/scheme.hpp"

namespace zelvo::host {

namespace {

using SharedBytes = std::shared_ptr<const std::string>;

// Answers one page request: answer_request picks status, type, policy and body from the stored
// scheme state, and the rest turns them into a WebKit response. A missing path is looked up as an
// empty one.
void on_request(WebKitURISchemeRequest* request, gpointer data) {
    auto& runtime = *static_cast<Runtime*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    const SchemeAnswer answer = answer_request(runtime.scheme, path ? path : "");

    // The stream holds its own share of the bytes while WebKit reads them.
    auto* body = new SharedBytes(answer.body);
    // The free function deletes the heap-held share once the last reference to the bytes is gone,
    // which may be after this function returns.
    GBytes* bytes = g_bytes_new_with_free_func((*body)->data(), (*body)->size(),
                                               [](gpointer p) { delete static_cast<SharedBytes*>(p); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(g_bytes_get_size(bytes)));
    // The stream keeps its own reference to the bytes and the response one to the stream, so ours
    // can go. The size had to be read before this.
    g_bytes_unref(bytes);
    g_object_unref(stream);

    webkit_uri_scheme_response_set_status(response, guint(answer.status), nullptr);
    // The C calls need text ended by a NUL, which a string view does not promise.
    const std::string type(answer.content_type);
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    if (!answer.policy.empty())
        soup_message_headers_append(headers, "Content-Security-Policy", std::string(answer.policy).c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

}  // namespace

// Needs runtime.web_context to be set. The callback receives the address of runtime, so that
// object must neither move nor be destroyed while the context can still deliver requests. The
// scheme state is filled before the registration that makes requests possible.
void register_app_scheme(Runtime& runtime) {
    runtime.scheme = scheme_state(runtime.context);
    const std::string scheme(app_scheme);
    webkit_web_context_register_uri_scheme(runtime.web_context, scheme.c_str(), on_request, &runtime, nullptr);
    // Vite's module script is fetched in CORS mode, even from its own origin.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(runtime.web_context);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace zelvo::host
