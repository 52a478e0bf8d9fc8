// Everything the host needs to know about the application, fixed at build time.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets.hpp"

namespace zelvo::host {

struct SemanticVersion {
    uint64_t major = 0;
    uint64_t minor = 0;
    uint64_t patch = 0;
    std::string pre_release;
    std::string build;

    bool operator==(const SemanticVersion&) const = default;
};

struct Identity {
    std::string product_name;
    std::string version;
    SemanticVersion semantic_version;
    std::string identifier;  // reverse-domain application id
};

struct WindowConfig {
    std::string label;
    bool create_at_start = true;
    std::string page;  // asset path the web view opens
    std::string title;
    double width = 800;
    double height = 600;
    double min_width = 0;
    double min_height = 0;
    bool resizable = true;
    bool decorations = true;
    bool visible = true;
    bool focus = true;
    bool file_drop = true;  // dropped files are reported to the page
};

struct BuildSettings {
    std::string frontend_dist;  // relative to the application's folder
    std::string dev_url;        // takes no part in the built program
};

// A picture as rows of RGBA bytes, top row first.
struct Icon {
    int width = 0;
    int height = 0;
    std::string_view rgba;
};

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;
};

// A host command may run only for the application's own page in a window
// whose label matches one of the patterns.
struct Grant {
    std::vector<std::string> window_patterns;  // glob patterns
    bool local_only = true;
};

using PermissionList = std::map<std::string, Grant, std::less<>>;

struct AppContext {
    Identity identity;
    std::vector<WindowConfig> windows;
    std::string content_security_policy;
    BuildSettings build;
    std::vector<std::string> bundle_icons;
    AssetTable assets;
    PackageInfo package;
    PermissionList permissions;
    Icon window_icon;
};

}  // namespace zelvo::host
