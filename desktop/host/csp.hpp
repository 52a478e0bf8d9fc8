// The page's content security policy with the script hashes put in.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zelvo::host {

// Adds the hash sources to the policy's script sources. A policy without a
// script-src directive gets one at its end that starts from default-src, so
// the scripts allowed before stay allowed.
std::string policy_with_hashes(std::string_view policy, std::span<const std::string_view> global_hashes,
                               std::span<const std::string_view> page_hashes);

}  // namespace zelvo::host
