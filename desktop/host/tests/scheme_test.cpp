#include "host/scheme.hpp"

#include <gtest/gtest.h>

#include "embedded_assets.hpp"
#include "test_support.hpp"

namespace zelvo::host {
namespace {

AppContext fixture_context() {
    AppContext context;
    context.content_security_policy = "default-src 'self'; img-src 'self' data:";
    context.assets = embedded_assets();
    return context;
}

TEST(SchemeAnswer, ServesHtmlWithThePolicyAndItsHashes) {
    const SchemeAnswer answer = answer_request(fixture_context(), "/index.html");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.content_type, "text/html");
    EXPECT_EQ(answer.body, test::read_fixture("page/index.html"));
    EXPECT_EQ(answer.policy,
              "default-src 'self'; img-src 'self' data:; script-src 'self' " +
                  test::sha256_source(test::read_fixture("page/assets/index-AbC.js")) + " " +
                  test::sha256_source("window.inlineRan = true;"));
}

TEST(SchemeAnswer, ServesOtherAssetsWithoutAPolicy) {
    const SchemeAnswer script = answer_request(fixture_context(), "/assets/index-AbC.js");
    EXPECT_EQ(script.status, 200);
    EXPECT_EQ(script.content_type, "text/javascript");
    EXPECT_EQ(script.body, test::read_fixture("page/assets/index-AbC.js"));
    EXPECT_TRUE(script.policy.empty());
    EXPECT_EQ(answer_request(fixture_context(), "/assets/index-AbC.css").content_type, "text/css");
}

TEST(SchemeAnswer, AnswersAMissingKeyWithNotFound) {
    for (std::string_view path : {"/INDEX.html", "/missing.js", "/"}) {
        const SchemeAnswer answer = answer_request(fixture_context(), path);
        EXPECT_EQ(answer.status, 404) << path;
        EXPECT_EQ(answer.content_type, "text/plain");
        EXPECT_TRUE(answer.policy.empty());
    }
}

}  // namespace
}  // namespace zelvo::host
