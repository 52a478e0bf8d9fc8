/*
 * Checks how script hashes are worked into a Content-Security-Policy text, with and without a
 * script-src of its own.
 */
#include "host/csp.hpp"

#include <gtest/gtest.h>

namespace zelvo::host {
namespace {

constexpr std::string_view policy =
    "default-src 'self'; connect-src zelvo-ipc: http://ipc.localhost; img-src 'self' data:; "
    "style-src 'self' 'unsafe-inline'";
constexpr std::string_view script_hash = "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='";

// A script-src replaces default-src for scripts, so the new directive has to repeat 'self'. The
// table's hashes come before the page's.
TEST(Policy, AddsAScriptSourceFromDefaultSrcWithTheHashes) {
    const std::string_view global[] = {script_hash};
    const std::string_view page[] = {"'sha256-inline'"};
    EXPECT_EQ(policy_with_hashes(policy, global, page),
              std::string(policy) + "; script-src 'self' " + std::string(script_hash) + " 'sha256-inline'");
}

TEST(Policy, ExtendsAnExistingScriptSource) {
    // The closing semicolon has to go, or the hash would land outside the script-src directive.
    const std::string_view global[] = {script_hash};
    EXPECT_EQ(policy_with_hashes("default-src 'self'; script-src 'self' blob:;", global, {}),
              "default-src 'self'; script-src 'self' blob: " + std::string(script_hash));
}

TEST(Policy, StaysAsItIsWithoutHashes) { EXPECT_EQ(policy_with_hashes(policy, {}, {}), policy); }

}  // namespace
}  // namespace zelvo::host
