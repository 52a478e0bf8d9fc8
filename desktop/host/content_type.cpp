#include "host/content_type.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace zelvo::host {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> types{{
    {"html", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"ico", "image/x-icon"},
    {"webp", "image/webp"},
    {"woff2", "font/woff2"},
    {"woff", "font/woff"},
    {"txt", "text/plain"},
}};

bool same_ascii_ci(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return low(x) == low(y);
    });
}

}  // namespace

std::string_view content_type_for(std::string_view key) {
    const std::size_t slash = key.rfind('/');
    const std::size_t dot = key.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return "application/octet-stream";
    const std::string_view extension = key.substr(dot + 1);
    for (const auto& [ext, type] : types)
        if (same_ascii_ci(ext, extension)) return type;
    return "application/octet-stream";
}

}  // namespace zelvo::host
