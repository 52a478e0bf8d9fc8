/*
 * Checks the scheme's answers over the embedded fixture assets: status, content type, body and
 * policy, and that the state keeps its work between requests. Each test builds a fresh state, so
 * no test sees bytes unpacked by another.
 */
#include "host/scheme.hpp"

#include <gtest/gtest.h>

#include "embedded_assets.hpp"
#include "test_support.hpp"

namespace zelvo::host {
namespace {

// The tests pass this context as a temporary that is gone once scheme_state returns. The state's
// views therefore have to point at the embedded data and not into the context.
AppContext fixture_context() {
    AppContext context;
    context.content_security_policy = "default-src 'self'; img-src 'self' data:";
    context.assets = embedded_assets();
    return context;
}

TEST(SchemeAnswer, ServesHtmlWithThePolicyAndItsHashes) {
    SchemeState scheme = scheme_state(fixture_context());
    const SchemeAnswer answer = answer_request(scheme, "/index.html");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.content_type, "text/html");
    EXPECT_EQ(*answer.body, test::read_fixture("page/index.html"));
    // The source 'self' is taken over from default-src, then come the hash of the script file and
    // the hash of the page's inline script.
    EXPECT_EQ(answer.policy, "default-src 'self'; img-src 'self' data:; script-src 'self' " +
                                 test::sha256_source(test::read_fixture("page/assets/index-AbC.js")) + " " +
                                 test::sha256_source("window.inlineRan = true;"));
}

TEST(SchemeAnswer, ServesOtherAssetsWithoutAPolicy) {
    SchemeState scheme = scheme_state(fixture_context());
    const SchemeAnswer script = answer_request(scheme, "/assets/index-AbC.js");
    EXPECT_EQ(script.status, 200);
    EXPECT_EQ(script.content_type, "text/javascript");
    EXPECT_EQ(*script.body, test::read_fixture("page/assets/index-AbC.js"));
    EXPECT_TRUE(script.policy.empty());
    EXPECT_EQ(answer_request(scheme, "/assets/index-AbC.css").content_type, "text/css");
}

TEST(SchemeAnswer, AnswersAMissingKeyWithNotFound) {
    SchemeState scheme = scheme_state(fixture_context());
    // Paths are not rewritten: "/" does not lead to the index page, and a different case is a
    // different key.
    for (std::string_view path : {"/INDEX.html", "/missing.js", "/"}) {
        const SchemeAnswer answer = answer_request(scheme, path);
        EXPECT_EQ(answer.status, 404) << path;
        EXPECT_EQ(answer.content_type, "text/plain");
        EXPECT_TRUE(answer.policy.empty());
    }
}

// The policy is built with the state, an asset decompressed on its first
// request; later requests share what was kept.
TEST(SchemeAnswer, DecompressesEachAssetOnceAndBuildsThePolicyOnce) {
    SchemeState scheme = scheme_state(fixture_context());
    // Building the state must leave the assets packed.
    for (const ServedAsset& asset : scheme.assets) EXPECT_EQ(asset.bytes, nullptr) << asset.key;

    const SchemeAnswer first = answer_request(scheme, "/assets/index-AbC.js");
    const SchemeAnswer again = answer_request(scheme, "/assets/index-AbC.js");
    // Comparing shared pointers compares addresses, so equal text in a second buffer would fail
    // here.
    EXPECT_EQ(first.body, again.body);
    const SchemeAnswer page = answer_request(scheme, "/index.html");
    // The address of the policy text is compared for the same reason: both answers must view the
    // one string held by the state.
    EXPECT_EQ(page.policy.data(), answer_request(scheme, "/index.html").policy.data());
    EXPECT_EQ(page.body, answer_request(scheme, "/index.html").body);
}

}  // namespace
}  // namespace zelvo::host
