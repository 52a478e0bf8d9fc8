// Answers of the application scheme, from the asset table.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/context.hpp"

namespace zelvo::host {

inline constexpr std::string_view app_scheme = "zelvo";

// One asset as the scheme serves it.
struct ServedAsset {
    std::string_view key;
    std::string_view brotli;
    std::string_view content_type;
    std::string policy;                        // HTML pages only
    std::shared_ptr<const std::string> bytes;  // decompressed on the first request
};

// What the scheme keeps while the window lives: every page's policy, built
// once, and every asset's bytes once they have been asked for.
struct SchemeState {
    std::vector<ServedAsset> assets;
};

// The policies of the context's pages; no asset is decompressed yet.
SchemeState scheme_state(const AppContext& context);

struct SchemeAnswer {
    int status = 200;
    std::string_view content_type;
    std::shared_ptr<const std::string> body;  // an asset's bytes are shared with the state
    std::string_view policy;                  // Content-Security-Policy, set on HTML answers only
};

// The answer for one request path ("/index.html"): the asset under exactly
// that key, or the host's own not-found answer.
SchemeAnswer answer_request(SchemeState& scheme, std::string_view path);

}  // namespace zelvo::host
