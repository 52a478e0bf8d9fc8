#include "host/scheme.hpp"

#include "host/content_type.hpp"
#include "host/csp.hpp"

namespace zelvo::host {

SchemeAnswer answer_request(const AppContext& context, std::string_view path) {
    auto bytes = find_asset(context.assets, path);
    if (!bytes) return {404, "text/plain", "not found: " + std::string(path), {}};
    SchemeAnswer answer{200, content_type_for(path), std::move(*bytes), {}};
    if (answer.content_type == "text/html")
        answer.policy = policy_with_hashes(context.content_security_policy,
                                           context.assets.script_hashes,
                                           page_script_hashes(context.assets, path));
    return answer;
}

}  // namespace zelvo::host
