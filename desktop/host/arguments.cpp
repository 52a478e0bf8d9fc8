/*
 * Checks and converts the JSON arguments of a host command. Each typed reader looks its member up
 * with find_argument and returns either the value or a refusal text built by argument_complaint.
 * Nothing is coerced: a number in quotes is not an integer.
 */
#include "host/arguments.hpp"

namespace zelvo::host {

namespace {

// The default branch takes in signed, unsigned and floating-point numbers, which share one
// wording.
std::string_view kind_of(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a number";
    }
}

}  // namespace

// The pointer leads into args and is valid only while args lives unchanged. A member that is
// present but null gives a pointer to that null, not nullptr.
const nlohmann::json* find_argument(const nlohmann::json& args, std::string_view key) {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

// For a number under "path" in command "open" this gives "command open: argument path: found a
// number, expected a string".
std::string argument_complaint(std::string_view command, std::string_view key, const nlohmann::json* found,
                               std::string_view expected) {
    std::string text = "command " + std::string(command) + ": argument " + std::string(key) + ": ";
    text += found ? "found " + std::string(kind_of(*found)) : std::string("missing");
    return text + ", expected " + std::string(expected);
}

std::expected<std::string, std::string> text_argument(const nlohmann::json& args, std::string_view command,
                                                      std::string_view key, std::string_view shown_key) {
    const nlohmann::json* found = find_argument(args, key);
    if (found == nullptr || !found->is_string())
        return std::unexpected(argument_complaint(command, shown_key.empty() ? key : shown_key, found, "a string"));
    return found->get<std::string>();
}

std::expected<int64_t, std::string> integer_argument(const nlohmann::json& args, std::string_view command,
                                                     std::string_view key, std::string_view shown_key) {
    const nlohmann::json* found = find_argument(args, key);
    if (found == nullptr || !found->is_number_integer())
        return std::unexpected(argument_complaint(command, shown_key.empty() ? key : shown_key, found, "an integer"));
    // Unsigned values above INT64_MAX would not survive the conversion: 9223372036854775808 is
    // refused, 9223372036854775807 passes. A value such as 2.0 was already refused above, being
    // stored as floating point.
    if (found->is_number_unsigned() && found->get<uint64_t>() > uint64_t(INT64_MAX))
        return std::unexpected(argument_complaint(command, shown_key.empty() ? key : shown_key, found, "an integer"));
    return found->get<int64_t>();
}

// A missing member and an explicit null both mean false; any other type that is not a boolean is
// refused.
std::expected<bool, std::string> optional_flag_argument(const nlohmann::json& args, std::string_view command,
                                                        std::string_view key, std::string_view shown_key) {
    const nlohmann::json* found = find_argument(args, key);
    if (found == nullptr || found->is_null()) return false;
    if (!found->is_boolean())
        return std::unexpected(argument_complaint(command, shown_key.empty() ? key : shown_key, found, "a boolean"));
    return found->get<bool>();
}

}  // namespace zelvo::host
