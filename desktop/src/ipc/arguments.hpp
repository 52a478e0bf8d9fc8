// Reading one argument out of an invoke body, and the texts of a refusal.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ipc/invoke.hpp"

namespace zelvo::ipc {

// Why an argument was not taken: the key and what was wrong with it.
struct ArgumentRefusal {
    std::string key;
    std::string complaint;  // what was found, what was expected

    bool operator==(const ArgumentRefusal&) const = default;
};

template <class T>
using Argument = std::expected<T, ArgumentRefusal>;

// The member under key, or nullptr when absent; a body that is no object
// has no members, and a raw body refuses every key.
Argument<const nlohmann::json*> lookup_argument(const InvokeBody& body, std::string_view key);

// A required JSON string, taken as it stands.
Argument<std::string> read_text_argument(const InvokeBody& body, std::string_view key);

// A required JSON true or false.
Argument<bool> read_bool_argument(const InvokeBody& body, std::string_view key);

// "missing, expected …" for a required key that is absent.
ArgumentRefusal missing_argument(std::string_view key, std::string_view expected);

// "found …, expected …" for a value of the wrong kind.
std::string wrong_value(const nlohmann::json& value, std::string_view expected);

// A short description of a JSON value: "null", "true", "the number -1",
// "a string", "an array of 3 elements", "an object of 2 members", and
// "a number out of range" for one read beyond a double's range.
std::string describe_json(const nlohmann::json& value);

// The host's texts for a call that no command takes.
std::string unknown_command_text(std::string_view command);
std::string refusal_text(std::string_view command, const ArgumentRefusal& refusal);

}  // namespace zelvo::ipc
