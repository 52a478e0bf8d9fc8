/*
 * Reads table options from JSON given either as an object or as a positional array.
 * read_options_argument looks the value up, picks the reader by JSON type and puts the argument's
 * key on a complaint. Both forms share read_sheet and read_header, whose `where` text tells which
 * member or element was wrong.
 */
#include "ipc/options_argument.hpp"

namespace zelvo::ipc {

namespace {

using Complaint = std::unexpected<std::string>;

constexpr std::string_view sheet_expected = "a whole number from 0 to 18446744073709551615";
constexpr std::string_view header_expected = "true, false or null";

// The parser gives every unsigned integer written without fraction or
// exponent as an unsigned number; signed, fractional and too large ones
// (which it makes floating) are refused.
std::expected<std::uint64_t, std::string> read_sheet(const nlohmann::json& value, std::string_view where) {
    if (!value.is_number_unsigned()) return Complaint(std::string(where) + wrong_value(value, sheet_expected));
    return value.get<std::uint64_t>();
}

std::expected<std::optional<bool>, std::string> read_header(const nlohmann::json& value, std::string_view where) {
    // A success without a choice: null is an allowed answer here, unlike for the sheet number.
    if (value.is_null()) return std::nullopt;
    if (!value.is_boolean()) return Complaint(std::string(where) + wrong_value(value, header_expected));
    return value.get<bool>();
}

}  // namespace

std::expected<vcf_core::TableOptions, std::string> table_options_from_object(const nlohmann::json& object) {
    vcf_core::TableOptions options;
    // A member left out keeps the default of TableOptions. The sheet is checked first, so when
    // both members are wrong the complaint is about the sheet.
    if (const auto sheet = object.find("sheet"); sheet != object.end()) {
        auto index = read_sheet(*sheet, "member sheet: ");
        if (!index) return Complaint(std::move(index.error()));
        options.sheet = *index;
    }
    if (const auto header = object.find("has_header"); header != object.end()) {
        auto choice = read_header(*header, "member has_header: ");
        // Asks whether reading succeeded, not what was chosen: *choice may be false or empty and
        // is still stored.
        if (!choice) return Complaint(std::move(choice.error()));
        options.has_header = *choice;
    }
    return options;
}

std::expected<vcf_core::TableOptions, std::string> table_options_from_array(const nlohmann::json& array) {
    if (array.size() > 2) return Complaint(wrong_value(array, "an array of at most 2 elements (has_header, sheet)"));
    vcf_core::TableOptions options;
    // The length tests must guard the indexing, since reading a const json array past its end is
    // undefined. [true,2] sets has_header to true and sheet to 2, while [true] leaves the sheet at
    // its default.
    if (array.size() > 0) {
        auto choice = read_header(array[0], "element 0 (has_header): ");
        if (!choice) return Complaint(std::move(choice.error()));
        options.has_header = *choice;
    }
    if (array.size() > 1) {
        auto index = read_sheet(array[1], "element 1 (sheet): ");
        if (!index) return Complaint(std::move(index.error()));
        options.sheet = *index;
    }
    return options;
}

Argument<std::optional<vcf_core::TableOptions>> read_options_argument(const InvokeBody& body, std::string_view key) {
    auto value = lookup_argument(body, key);
    if (!value) return std::unexpected(std::move(value.error()));
    const nlohmann::json* json = *value;
    if (json == nullptr || json->is_null()) return std::nullopt;

    std::expected<vcf_core::TableOptions, std::string> options;
    if (json->is_object()) {
        options = table_options_from_object(*json);
    } else if (json->is_array()) {
        options = table_options_from_array(*json);
    } else {
        options = Complaint(wrong_value(*json, "an object, an array or null"));
    }
    // One of the three branches has assigned options by now, so an error here is a complaint from
    // a reader or about the type.
    if (!options) return std::unexpected(ArgumentRefusal{std::string(key), std::move(options.error())});
    return *options;
}

}  // namespace zelvo::ipc
