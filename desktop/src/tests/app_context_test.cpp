/*
 * Pins the values that build_app_context hands to the host: identity, window, content policy,
 * command grants, window icon, bundle icons and asset table. The tests get their context from
 * context(), which builds a new one from the embedded assets at each call, so they share no state
 * and may run in any order. The last test checks parse_semantic_version on its own. Expected
 * values are written out here, so a deliberate change of the configuration has to be made in both
 * places.
 */
#include "app_context.hpp"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "embedded_assets.hpp"

namespace zelvo {
namespace {

host::AppContext context() {
    // The result holds a context or an error text. error() is read only when the check fails,
    // because gtest evaluates the streamed message only then.
    auto built = build_app_context(embedded_assets());
    EXPECT_TRUE(built) << built.error();
    return std::move(*built);
}

TEST(AppContext, NamesTheApplication) {
    const host::AppContext c = context();
    EXPECT_EQ(c.identity.product_name, "Zelvo");
    EXPECT_EQ(c.identity.version, "2.0.0");
    EXPECT_EQ(c.identity.semantic_version, (host::SemanticVersion{2, 0, 0, "", ""}));
    EXPECT_EQ(c.identity.identifier, "org.example.zelvo");
    EXPECT_EQ(c.identity.identifier.size(), 17u);
    EXPECT_EQ(c.identity.identifier, ZELVO_APP_ID);  // the name of the desktop entry and the installed icons
    EXPECT_EQ(c.package.name, "Zelvo");
    EXPECT_EQ(c.package.package_name, "zelvo-desktop");
    EXPECT_EQ(c.package.version, c.identity.semantic_version);
    EXPECT_EQ(c.build.frontend_dist, "../ui/dist");
}

TEST(AppContext, DescribesTheOneWindow) {
    const host::AppContext c = context();
    ASSERT_EQ(c.windows.size(), 1u);
    const host::WindowConfig& w = c.windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.page, "index.html");
    EXPECT_EQ(w.title, "Zelvo — конвертер контактов");
    EXPECT_EQ(w.width, 900.0);
    EXPECT_EQ(w.height, 680.0);
    EXPECT_EQ(w.min_width, 510.0);
    EXPECT_EQ(w.min_height, 480.0);
    EXPECT_TRUE(w.create_at_start && w.resizable && w.decorations && w.visible && w.focus && w.file_drop);
}

TEST(AppContext, HasTheFourPolicyDirectivesInOrder) {
    EXPECT_EQ(context().content_security_policy,
              "default-src 'self'; connect-src zelvo-ipc: http://ipc.localhost; "
              "img-src 'self' data:; style-src 'self' 'unsafe-inline'");
}

TEST(AppContext, GrantsTheUsedHostCommandsToWindowMainOnly) {
    const host::AppContext c = context();
    const std::vector<std::string> expected = {"host:dialog.open",  "host:dialog.save",    "host:event.emit",
                                               "host:event.listen", "host:event.unlisten", "host:window.set_title",
                                               "host:window.title"};
    // Comparing vectors checks the order too: a newly granted command goes into expected at the
    // place where iterating c.permissions yields it.
    std::vector<std::string> granted;
    for (const auto& [command, grant] : c.permissions) {
        granted.push_back(command);
        EXPECT_EQ(grant.window_patterns, std::vector<std::string>{"main"}) << command;
        EXPECT_TRUE(grant.local_only) << command;
    }
    EXPECT_EQ(granted, expected);
    EXPECT_FALSE(c.permissions.contains("host:dialog.message"));
}

TEST(AppContext, CarriesTheLogoAsWindowIcon) {
    const host::Icon icon = context().window_icon;
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    // 32 x 32 pixels of 4 bytes. Asserted, not just expected, because the pixel lookups below
    // index into these bytes.
    ASSERT_EQ(icon.rgba.size(), 4096u);
    // Rows follow each other without padding: pixel (3, 16) starts at byte (16 * 32 + 3) * 4 =
    // 2060.
    auto pixel = [&](int x, int y) { return icon.rgba.substr(std::size_t(y * 32 + x) * 4, 4); };
    EXPECT_EQ(pixel(0, 0)[3], '\0');                                   // transparent outside the rounded corner
    EXPECT_EQ(pixel(3, 16), std::string_view("\x0B\x14\x33\xFF", 4));  // navy square
}

// Bundle icons are PNG files of the stated size, relative to desktop/.
TEST(AppContext, ListsBundleIconsThatExist) {
    const host::AppContext c = context();
    const std::vector<std::string> expected = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                               "icons/icon.icns", "icons/icon.ico"};
    EXPECT_EQ(c.bundle_icons, expected);
    const std::filesystem::path desktop = std::filesystem::path(ZELVO_TEST_DIR) / "../..";
    // side is in real pixels, so the 128x128@2x file has 256.
    struct Case {
        const char* file;
        uint32_t side;
    };
    for (const Case& png :
         {Case{"icons/32x32.png", 32}, Case{"icons/128x128.png", 128}, Case{"icons/128x128@2x.png", 256}}) {
        std::ifstream in(desktop / png.file, std::ios::binary);
        // Enough for the 8-byte PNG signature and the IHDR chunk's length, type, width and height.
        char header[24] = {};
        ASSERT_TRUE(in.read(header, sizeof header)) << png.file;
        // The letters follow a first byte of 0x89.
        EXPECT_EQ(std::string_view(header + 1, 3), "PNG");
        // PNG numbers are big-endian and the width starts at byte 16: the bytes 00 00 01 00 give
        // 256. Each char goes through uint8_t first, so that a byte above 0x7F is not
        // sign-extended.
        const auto side = uint32_t(uint8_t(header[16])) << 24 | uint32_t(uint8_t(header[17])) << 16 |
                          uint32_t(uint8_t(header[18])) << 8 | uint32_t(uint8_t(header[19]));
        EXPECT_EQ(side, png.side) << png.file;
    }
    for (const char* file : {"icons/icon.icns", "icons/icon.ico"})
        EXPECT_TRUE(std::filesystem::is_regular_file(desktop / file)) << file;
}

TEST(AppContext, TakesTheAssetTableAsItIs) {
    const host::AssetTable table = embedded_assets();
    const host::AppContext c = context();
    // Compares addresses, not contents: the context must point at the same storage, and
    // embedded_assets() must return that storage at every call.
    EXPECT_EQ(c.assets.assets.data(), table.assets.data());
    EXPECT_EQ(c.assets.script_hashes.data(), table.script_hashes.data());
}

TEST(SemanticVersion, ReadsOnlyWellFormedVersions) {
    struct Case {
        std::string_view text;
        bool valid;
        host::SemanticVersion version;
    };
    // Exactly three numbers are accepted, without leading zeros; a "-" or "+" must be followed by
    // text. The version of a refused case is a filler and is never compared.
    const Case cases[] = {
        {"2.0.0", true, {2, 0, 0, "", ""}},
        {"10.20.30-rc.1+build.5", true, {10, 20, 30, "rc.1", "build.5"}},
        {"1.2", false, {}},
        {"1.2.3.4", false, {}},
        {"01.2.3", false, {}},
        {"1.2.x", false, {}},
        {"1.2.3-", false, {}},
        {"1.2.3+", false, {}},
        {"", false, {}},
        {"-1.2.3", false, {}},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_semantic_version(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
        if (parsed && c.valid) {
            EXPECT_EQ(*parsed, c.version) << c.text;
        }
    }
}

}  // namespace
}  // namespace zelvo
