/*
 * Checks the asset table compiled into the program against three things: its own scripts, the
 * answer of the scheme handler, and the page's files on disk. The first two tests hold for
 * whichever page was built in; the last one needs the build output and is skipped without it.
 */
#include "embedded_assets.hpp"

#include <filesystem>
#include <fstream>
#include <set>

#include <glib.h>
#include <gtest/gtest.h>

#include "app_context.hpp"
#include "host/scheme.hpp"
#include "host/tests/test_support.hpp"

// The table built from the page (ui/dist), or from the placeholder page
// while the page is not built.
namespace zelvo {
namespace {

using host::test::sha256_source;

TEST(EmbeddedPage, HoldsTheStartPageAndAHashForEveryScript) {
    const host::AssetTable table = embedded_assets();
    ASSERT_TRUE(host::find_asset(table, "/index.html"));
    // Keys are matched by exact case.
    EXPECT_FALSE(host::find_asset(table, "/INDEX.html"));
    std::set<std::string> expected;
    for (const host::Asset& asset : table.assets) {
        const auto bytes = host::find_asset(table, asset.key);
        ASSERT_TRUE(bytes) << asset.key;
        EXPECT_TRUE(g_utf8_validate(bytes->data(), gssize(bytes->size()), nullptr)) << asset.key;
        if (asset.key.ends_with(".js")) expected.insert(sha256_source(*bytes));
    }
    // Sets, so order does not matter and two scripts with the same bytes need one hash.
    const std::set<std::string> hashes(table.script_hashes.begin(), table.script_hashes.end());
    EXPECT_EQ(hashes, expected);
    // A quoted policy source: 'sha256- with its opening quote is 8 characters, the Base64 of 32
    // bytes is 44, and the closing quote makes 53.
    for (const std::string& h : hashes) EXPECT_EQ(h.size(), 53u);
}

TEST(EmbeddedPage, ServesTheStartPageUnderThePolicyWithTheScriptHashes) {
    auto context = build_app_context(embedded_assets());
    ASSERT_TRUE(context);
    host::SchemeState scheme = host::scheme_state(*context);
    const host::SchemeAnswer answer = host::answer_request(scheme, "/index.html");
    EXPECT_EQ(answer.content_type, "text/html");
    std::string sources = "script-src 'self'";
    // The order is part of the expected text: the hashes of the script files come first, then
    // those belonging to the page itself, each after one space.
    for (std::string_view h : context->assets.script_hashes) (sources += ' ') += h;
    for (std::string_view h : host::page_script_hashes(context->assets, "/index.html")) (sources += ' ') += h;
    EXPECT_EQ(answer.policy, context->content_security_policy + "; " + sources);
}

// When the page is built, the table holds exactly its files.
TEST(EmbeddedPage, MatchesThePagesBuildOutput) {
    const std::filesystem::path dist = std::filesystem::path(ZELVO_TEST_DIR) / "../../../ui/dist";
    if (!std::filesystem::is_directory(dist)) GTEST_SKIP() << "the page is not built";
    const host::AssetTable table = embedded_assets();
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dist)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        // Keys are the path below dist with forward slashes and a leading one, such as
        // "/index.html".
        const std::string key = "/" + std::filesystem::relative(entry.path(), dist).generic_string();
        EXPECT_EQ(host::find_asset(table, key), bytes) << key;
    }
    // The loop finds files that the table lacks or holds with other bytes; the equal count rules
    // out additional entries in the table.
    EXPECT_EQ(table.assets.size(), files);
}

}  // namespace
}  // namespace zelvo
