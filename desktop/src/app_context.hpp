// The application's whole configuration, fixed at build time.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "host/context.hpp"

namespace zelvo {

// Moves the asset table into the finished configuration. Fails only if one
// of the compiled-in texts (development address, version) cannot be read.
std::expected<host::AppContext, std::string> build_app_context(host::AssetTable assets);

// "2.0.0", "1.2.3-rc.1+build.5"; nothing for any other text.
std::expected<host::SemanticVersion, std::string> parse_semantic_version(std::string_view text);

// The logo as the window's icon: 32x32 RGBA, 4,096 bytes.
std::string_view window_icon_rgba();

}  // namespace zelvo
