/*
 * Turns members of an invoke body into C++ values, or into an ArgumentRefusal that says what was
 * found and what was expected. The typed readers go through lookup_argument, which settles raw
 * bodies and absent keys, and then check the JSON type themselves without converting. refusal_text
 * later puts the command's name in front of the refusal.
 */
#include "ipc/arguments.hpp"

#include <cmath>

namespace zelvo::ipc {

namespace {

// Adds up the sizes first so that the text is built in one allocation.
std::string join(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string out;
    out.reserve(size);
    for (std::string_view part : parts) out.append(part);
    return out;
}

// The view of the to_string temporary stays valid because join copies it before the full
// expression ends. A count of 1 gives "1 element", 0 gives "0 elements".
std::string counted(std::string_view head, std::size_t count, std::string_view unit) {
    return join({head, std::to_string(count), " ", unit, count == 1 ? "" : "s"});
}

}  // namespace

std::string describe_json(const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
    case Type::null: return "null";
    case Type::boolean: return value.get<bool>() ? "true" : "false";
    // The parser stores whole numbers without a minus sign as number_unsigned, so a parsed zero
    // can get here just as "-0".
    case Type::number_integer:
        // A parsed "-0" lands here too; keep its sign visible.
        if (value.get<std::int64_t>() == 0) return "the number -0";
        return join({"the number ", value.dump()});
    case Type::number_unsigned: return join({"the number ", value.dump()});
    case Type::number_float:
        // Read from a number beyond a double's range.
        if (!std::isfinite(value.get<double>())) return "a number out of range";
        // dump() writes an infinity or NaN as "null", which is why those are caught first.
        return join({"the number ", value.dump()});
    case Type::string: return "a string";
    case Type::array: return counted("an array of ", value.size(), "element");
    case Type::object: return counted("an object of ", value.size(), "member");
    case Type::binary:
    case Type::discarded: break;
    }
    return "a value that is not JSON";
}

std::string wrong_value(const nlohmann::json& value, std::string_view expected) {
    return join({"found ", describe_json(value), ", expected ", expected});
}

ArgumentRefusal missing_argument(std::string_view key, std::string_view expected) {
    return {std::string(key), join({"missing, expected ", expected})};
}

// Has three outcomes: a refusal, nullptr for an absent key, or a pointer into `body`, which is
// valid as long as the body lives unchanged.
Argument<const nlohmann::json*> lookup_argument(const InvokeBody& body, std::string_view key) {
    if (std::holds_alternative<RawBody>(body)) {
        return std::unexpected(ArgumentRefusal{std::string(key), "found a raw byte body, expected a JSON object"});
    }
    const auto& json = std::get<nlohmann::json>(body);
    if (!json.is_object()) return nullptr;
    const auto found = json.find(key);
    if (found == json.end()) return nullptr;
    return &*found;
}

// A member that is JSON null is not an absent one: it gives "found null, expected a string", where
// an absent key gives "missing, expected a string". An empty string is accepted.
Argument<std::string> read_text_argument(const InvokeBody& body, std::string_view key) {
    static constexpr std::string_view expected = "a string";
    auto value = lookup_argument(body, key);
    if (!value) return std::unexpected(std::move(value.error()));
    if (*value == nullptr) return std::unexpected(missing_argument(key, expected));
    if (!(*value)->is_string())
        return std::unexpected(ArgumentRefusal{std::string(key), wrong_value(**value, expected)});
    return (*value)->get<std::string>();
}

// Numbers and strings do not count as booleans: 1 gives "found the number 1, expected true or
// false".
Argument<bool> read_bool_argument(const InvokeBody& body, std::string_view key) {
    static constexpr std::string_view expected = "true or false";
    auto value = lookup_argument(body, key);
    if (!value) return std::unexpected(std::move(value.error()));
    if (*value == nullptr) return std::unexpected(missing_argument(key, expected));
    if (!(*value)->is_boolean())
        return std::unexpected(ArgumentRefusal{std::string(key), wrong_value(**value, expected)});
    return (*value)->get<bool>();
}

std::string unknown_command_text(std::string_view command) { return join({"unknown command ", command}); }

// A missing path reads "command inspect_file: argument path: missing, expected a string".
std::string refusal_text(std::string_view command, const ArgumentRefusal& refusal) {
    return join({"command ", command, ": argument ", refusal.key, ": ", refusal.complaint});
}

}  // namespace zelvo::ipc
