/*
 * Builds the host's configuration out of compiled-in constants, the asset table the caller hands
 * in and the icon pixels. build_app_context first turns the version text into numbers through
 * parse_semantic_version, which leaves each of the three numeric parts to number_part. Failures
 * travel up as texts in std::expected, so the caller gets either a filled context or one message,
 * not a half-filled context.
 */
#include "app_context.hpp"

#include <charconv>

#include <glib.h>

namespace zelvo {

namespace {

// Must stay in the form parse_semantic_version reads, or build_app_context gives an error instead
// of a context.
constexpr std::string_view version_text = "2.0.0";
constexpr std::string_view dev_url = "http://localhost:5173/";

// The four directives in their order. The page talks to the host through a
// script-message handler, not the network: connect-src names our IPC scheme
// and endpoint and nothing else, not even the page's own origin.
constexpr std::string_view content_security_policy =
    "default-src 'self'; "
    "connect-src zelvo-ipc: http://ipc.localhost; "
    "img-src 'self' data:; "
    "style-src 'self' 'unsafe-inline'";

// The host commands the page may call: the ones it uses (the two file
// dialogs, the title, listening and releasing events) and two harmless
// queries. The message dialog is granted to no window.
constexpr std::string_view granted_commands[] = {
    "host:dialog.open",  "host:dialog.save",    "host:window.set_title", "host:window.title",
    "host:event.listen", "host:event.unlisten", "host:event.emit",
};

// Reads one numeric part; `text` is the whole version and serves just the message. from_chars
// takes no sign for an unsigned type, reports a value beyond 64 bits as an error, and stops at the
// first non-digit, so the end check refuses "3x". "0" passes, "01" does not.
std::expected<uint64_t, std::string> number_part(std::string_view part, std::string_view text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || error != std::errc() || end != part.data() + part.size() ||
        (part.size() > 1 && part.front() == '0'))
        return std::unexpected("invalid version " + std::string(text));
    return value;
}

}  // namespace

std::expected<host::SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
    host::SemanticVersion version;
    std::string_view core = text;
    // The build part is cut off before the dash is looked for, because it may hold dashes itself:
    // "1.2.3+a-b" has the build "a-b" and no pre-release. "1.2.3-rc.1+build.5" leaves "1.2.3-rc.1"
    // here, then "1.2.3" after the next step.
    if (const auto plus = core.find('+'); plus != std::string_view::npos) {
        version.build = core.substr(plus + 1);
        core = core.substr(0, plus);
        if (version.build.empty()) return std::unexpected("invalid version " + std::string(text));
    }
    if (const auto dash = core.find('-'); dash != std::string_view::npos) {
        version.pre_release = core.substr(dash + 1);
        core = core.substr(0, dash);
        if (version.pre_release.empty()) return std::unexpected("invalid version " + std::string(text));
    }
    const auto first = core.find('.');
    const auto second = first == std::string_view::npos ? first : core.find('.', first + 1);
    if (second == std::string_view::npos) return std::unexpected("invalid version " + std::string(text));
    auto major = number_part(core.substr(0, first), text);
    auto minor = number_part(core.substr(first + 1, second - first - 1), text);
    auto patch = number_part(core.substr(second + 1), text);
    if (!major) return std::unexpected(major.error());
    if (!minor) return std::unexpected(minor.error());
    if (!patch) return std::unexpected(patch.error());
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

std::expected<host::AppContext, std::string> build_app_context(host::AssetTable assets) {
    host::AppContext context;

    auto version = parse_semantic_version(version_text);
    if (!version) return std::unexpected(version.error());
    context.identity = {"Zelvo", std::string(version_text), *version, "org.example.zelvo"};

    host::WindowConfig window;
    window.label = "main";
    window.page = "index.html";
    window.title = "Zelvo — конвертер контактов";
    window.width = 900;
    window.height = 680;
    window.min_width = 510;
    window.min_height = 480;
    context.windows.push_back(window);

    context.content_security_policy = std::string(content_security_policy);
    // GLib wants a NUL-terminated string, which a string_view does not promise, hence the
    // temporary std::string; it lives until the call has returned.
    if (!g_uri_is_valid(std::string(dev_url).c_str(), G_URI_FLAGS_NONE, nullptr))
        return std::unexpected("invalid development address " + std::string(dev_url));
    context.build = {"../ui/dist", std::string(dev_url)};
    context.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                            "icons/icon.ico"};

    context.assets = assets;

    // Takes the same parsed version as the identity above, so the two cannot drift apart.
    context.package = {"Zelvo", *version, "", "The Zelvo contact converter's desktop shell", "zelvo-desktop"};

    // The grants name the window by the label set above; a renamed window needs both places
    // changed.
    for (std::string_view command : granted_commands)
        context.permissions.emplace(std::string(command), host::Grant{{"main"}, true});

    // Width and height must match the pixel data: 32 x 32 pixels of four bytes make 4,096 bytes.
    context.window_icon = {32, 32, window_icon_rgba()};
    return context;
}

}  // namespace zelvo
