/*
 * Turns a JSON object into a vcf_core::ColumnMapping, or into text saying what was found and what
 * was expected. The two read functions look the argument up in the invoke body and pass its value
 * to column_mapping_from_json, which checks each member's name as a column index and its value as
 * a column kind. The first failure ends the work, and the read functions wrap its text in an
 * ArgumentRefusal under the argument's key.
 */
#include "ipc/mapping_argument.hpp"

#include <limits>

#include "ipc/json_writer.hpp"

namespace zelvo::ipc {

namespace {

using Complaint = std::unexpected<std::string>;

constexpr std::string_view mapping_expected = "an object of column indices and column kinds";
constexpr std::string_view kind_expected =
    "a column kind (first_name, last_name, full_name, phone, extension, email, organization or note), "
    "as a string or as the one member of an object with the value null";

// Digits only, no sign, no leading zero but for "0" itself, at most 2^64 - 1.
std::optional<std::uint64_t> column_index_from_name(std::string_view name) {
    // With "01" refused, each index has one spelling, so two different member names can't mean the
    // same column.
    if (name.empty() || (name.size() > 1 && name.front() == '0')) return std::nullopt;
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t index = 0;
    for (const char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently. At index
        // 1844674407370955161 the digit 5 passes, but for 6 the limit drops to 1844674407370955160
        // and the name is refused.
        if (index > (max - digit) / 10) return std::nullopt;
        index = index * 10 + digit;
    }
    return index;
}

std::string member_complaint(std::string_view name, std::string_view complaint) {
    std::string out = "member ";
    json_out::string(out, name);
    out.append(": ").append(complaint);
    return out;
}

std::string describe_kind_value(const nlohmann::json& value) {
    if (!value.is_string()) return wrong_value(value, kind_expected);
    std::string out = "found the name ";
    json_out::string(out, value.get_ref<const std::string&>());
    out.append(", expected ").append(kind_expected);
    return out;
}

}  // namespace

std::optional<vcf_core::ColumnKind> column_kind_from_name(std::string_view name) {
    for (std::size_t i = 0; i < vcf_core::column_kind_names.size(); ++i) {
        // The position in column_kind_names becomes the enum value, so names and enumerators must
        // stay in the same order.
        if (vcf_core::column_kind_names[i] == name) return static_cast<vcf_core::ColumnKind>(i);
    }
    return std::nullopt;
}

std::optional<vcf_core::ColumnKind> column_kind_from_single_key_object(const nlohmann::json& object) {
    if (!object.is_object() || object.size() != 1) return std::nullopt;
    const auto member = object.begin();
    if (!member.value().is_null()) return std::nullopt;
    return column_kind_from_name(member.key());
}

std::expected<vcf_core::ColumnMapping, std::string> column_mapping_from_json(const nlohmann::json& object) {
    if (!object.is_object()) return Complaint(wrong_value(object, mapping_expected));
    vcf_core::ColumnMapping mapping;
    // nlohmann::json keeps members sorted by name as text, so "10" comes before "2" and the member
    // complained about need not be the first one written.
    for (const auto& [name, value] : object.items()) {
        const auto column = column_index_from_name(name);
        if (!column) {
            return Complaint(
                member_complaint(name,
                                 "found a name that is not a column index, expected decimal digits without sign or "
                                 "leading zero, at most 18446744073709551615"));
        }
        std::optional<vcf_core::ColumnKind> kind;
        if (value.is_string()) {
            kind = column_kind_from_name(value.get_ref<const std::string&>());
        } else if (value.is_object()) {
            kind = column_kind_from_single_key_object(value);
        }
        // Still empty for an unknown kind name, an unsuitable object, and a value that is neither
        // string nor object.
        if (!kind) return Complaint(member_complaint(name, describe_kind_value(value)));
        mapping.emplace(*column, *kind);
    }
    return mapping;
}

Argument<vcf_core::ColumnMapping> read_mapping_argument(const InvokeBody& body, std::string_view key) {
    auto value = lookup_argument(body, key);
    if (!value) return std::unexpected(std::move(value.error()));
    // Only an absent argument is a null pointer here. A JSON null goes on to
    // column_mapping_from_json, which refuses it as not being an object.
    if (*value == nullptr) return std::unexpected(missing_argument(key, mapping_expected));
    auto mapping = column_mapping_from_json(**value);
    if (!mapping) return std::unexpected(ArgumentRefusal{std::string(key), std::move(mapping.error())});
    return std::move(*mapping);
}

Argument<std::optional<vcf_core::ColumnMapping>> read_optional_mapping_argument(const InvokeBody& body,
                                                                                std::string_view key) {
    auto value = lookup_argument(body, key);
    if (!value) return std::unexpected(std::move(value.error()));
    // This is a success that holds no mapping, while {} passes on and yields an empty mapping.
    if (*value == nullptr || (*value)->is_null()) return std::nullopt;
    auto mapping = column_mapping_from_json(**value);
    if (!mapping) return std::unexpected(ArgumentRefusal{std::string(key), std::move(mapping.error())});
    return std::move(*mapping);
}

}  // namespace zelvo::ipc
