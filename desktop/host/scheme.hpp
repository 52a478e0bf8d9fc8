// Answers of the application scheme, from the asset table.
#pragma once

#include <string>
#include <string_view>

#include "host/context.hpp"

namespace zelvo::host {

inline constexpr std::string_view app_scheme = "zelvo";

struct SchemeAnswer {
    int status = 200;
    std::string_view content_type;
    std::string body;
    std::string policy;  // Content-Security-Policy, set on HTML answers only
};

// The answer for one request path ("/index.html"): the asset under exactly
// that key, or the host's own not-found answer.
SchemeAnswer answer_request(const AppContext& context, std::string_view path);

}  // namespace zelvo::host
