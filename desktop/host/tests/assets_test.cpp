/*
 * Checks the embedded asset table against the fixture files it was built from: lookup by key, the
 * form of the compressed streams, the script hashes and the refusal of damaged streams. Expected
 * contents and hashes are worked out from the fixtures at run time, so a changed fixture needs a
 * rebuilt table.
 */
#include "host/assets.hpp"

#include <gtest/gtest.h>

#include "embedded_assets.hpp"
#include "test_support.hpp"

// The fixture page of tests/fixtures/page, embedded by embed-assets at build time.
namespace zelvo::host {
namespace {

using test::read_fixture;
using test::sha256_source;

TEST(AssetTable, FindsOnlyExactKeys) {
    struct Case {
        std::string_view key;
        const char* file;  // nullptr: nothing found
    };
    // Keys are compared as they stand: case counts, slashes are neither added nor merged, and "/"
    // does not stand for the index page.
    const Case cases[] = {
        {"/index.html", "page/index.html"},
        {"/assets/index-AbC.js", "page/assets/index-AbC.js"},
        {"/assets/index-AbC.css", "page/assets/index-AbC.css"},
        {"/Index.html", nullptr},
        {"/assets/index-abc.js", nullptr},
        {"index.html", nullptr},
        {"/index.html/", nullptr},
        {"//index.html", nullptr},
        {"/", nullptr},
        {"", nullptr},
    };
    const AssetTable table = embedded_assets();
    for (const Case& c : cases) {
        const auto found = find_asset(table, c.key);
        if (c.file == nullptr) {
            EXPECT_FALSE(found) << c.key;
        } else {
            // This has to stop the test, since the next line reads the found value.
            ASSERT_TRUE(found) << c.key;
            EXPECT_EQ(*found, read_fixture(c.file)) << c.key;
        }
    }
}

TEST(AssetTable, StoresEveryFileAsOneBrotliStreamWithA22BitWindow) {
    const AssetTable table = embedded_assets();
    ASSERT_EQ(table.assets.size(), 3u);
    for (const Asset& asset : table.assets) {
        ASSERT_FALSE(asset.brotli.empty());
        // WBITS in the stream header: a set first bit, then 22 - 17 in the next three.
        EXPECT_EQ(static_cast<unsigned char>(asset.brotli[0]) & 0x0F, 0x0B) << asset.key;
    }
}

TEST(AssetTable, HashesEveryScriptAndThePagesInlineScripts) {
    const AssetTable table = embedded_assets();
    ASSERT_EQ(table.script_hashes.size(), 1u);
    const std::string expected = sha256_source(read_fixture("page/assets/index-AbC.js"));
    EXPECT_EQ(table.script_hashes[0], expected);
    // The opening quote and "sha256-" take 8 characters, the base64 of 32 bytes takes 44 and the
    // closing quote 1, which makes 53.
    EXPECT_EQ(expected.size(), 53u);

    const auto page = page_script_hashes(table, "/index.html");
    ASSERT_EQ(page.size(), 1u);
    // The hash covers the exact text between the script tags, so even a changed space in the
    // fixture page breaks this.
    EXPECT_EQ(page[0], sha256_source("window.inlineRan = true;"));
    EXPECT_TRUE(page_script_hashes(table, "/other.html").empty());
}

TEST(BrotliDecompress, RefusesBrokenStreams) {
    const std::string stream(embedded_assets().assets[0].brotli);
    ASSERT_TRUE(brotli_decompress(stream));
    EXPECT_FALSE(brotli_decompress(stream.substr(0, stream.size() / 2)));
    // A complete stream followed by more bytes is refused too; a valid beginning is not enough.
    EXPECT_FALSE(brotli_decompress(stream + "extra"));
    EXPECT_FALSE(brotli_decompress("not brotli at all"));
}

}  // namespace
}  // namespace zelvo::host
