/*
 * Turns the asset table into served assets and answers requests from them. scheme_state settles
 * content types and policies up front, while answer_request unpacks an asset when it is first
 * asked for and keeps the bytes in the state. The state holds views of keys and compressed
 * streams, so the storage behind them must outlive it.
 */
#include "host/scheme.hpp"

#include <algorithm>

#include "host/content_type.hpp"
#include "host/csp.hpp"

namespace zelvo::host {

SchemeState scheme_state(const AppContext& context) {
    SchemeState scheme;
    scheme.assets.reserve(context.assets.assets.size());
    for (const Asset& asset : context.assets.assets) {
        ServedAsset served{asset.key, asset.brotli, content_type_for(asset.key), {}, nullptr};
        if (served.content_type == "text/html")
            served.policy = policy_with_hashes(context.content_security_policy, context.assets.script_hashes,
                                               page_script_hashes(context.assets, asset.key));
        scheme.assets.push_back(std::move(served));
    }
    return scheme;
}

SchemeAnswer answer_request(SchemeState& scheme, std::string_view path) {
    const auto it = std::ranges::find(scheme.assets, path, &ServedAsset::key);
    if (it != scheme.assets.end() && !it->bytes) {
        // The stored streams are valid; a broken one would be served as missing.
        if (auto bytes = brotli_decompress(it->brotli))
            it->bytes = std::make_shared<const std::string>(std::move(*bytes));
    }
    // An asset that failed to unpack still has no bytes, so it is answered like an unknown path
    // and tried again on the next request.
    if (it == scheme.assets.end() || !it->bytes)
        return {404, "text/plain", std::make_shared<const std::string>("not found: " + std::string(path)), {}};
    // The body shares ownership of the bytes, but the policy is a view into the state and must not
    // outlive it.
    return {200, it->content_type, it->bytes, it->policy};
}

}  // namespace zelvo::host
