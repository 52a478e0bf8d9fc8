// Readers of host-command arguments, with the bridge's refusal texts.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelvo::host {

// The member under key, or nullptr when the body is no object or lacks it.
const nlohmann::json* find_argument(const nlohmann::json& args, std::string_view key);

std::expected<std::string, std::string> text_argument(const nlohmann::json& args, std::string_view command,
                                                      std::string_view key, std::string_view shown_key = {});

std::expected<int64_t, std::string> integer_argument(const nlohmann::json& args, std::string_view command,
                                                     std::string_view key, std::string_view shown_key = {});

std::expected<bool, std::string> optional_flag_argument(const nlohmann::json& args, std::string_view command,
                                                        std::string_view key, std::string_view shown_key = {});

// Readers refuse with the key as shown_key names it ("options.multiple"),
// or as it is when shown_key is empty.
// "command NAME: argument KEY: found …, expected …"
std::string argument_complaint(std::string_view command, std::string_view key, const nlohmann::json* found,
                               std::string_view expected);

}  // namespace zelvo::host
