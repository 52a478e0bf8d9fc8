// Any body through every argument reader, under the keys the commands use and one
// from the input: each takes a value or refuses it with a readable text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ipc/arguments.hpp"
#include "ipc/json_reading.hpp"
#include "ipc/mapping_argument.hpp"
#include "ipc/options_argument.hpp"
#include "vcf_core/utf8.hpp"

using namespace zelvo::ipc;

namespace {

template <class T>
void check(const Argument<T>& read, std::string_view key) {
    if (read) return;
    if (read.error().key != key || read.error().complaint.empty()) std::abort();
    const std::string text = refusal_text("convert_and_save", read.error());
    if (!vcf_core::utf8::is_valid(text)) std::abort();
}

void check_mapping(const vcf_core::ColumnMapping& mapping) {
    for (const auto& [column, kind] : mapping)
        if (static_cast<std::size_t>(kind) >= vcf_core::column_kind_names.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first line names one more key; the rest is the body.
    const std::size_t newline = input.find('\n');
    // Keys are the commands' own literals: valid UTF-8.
    std::string extra = input.substr(0, newline);
    if (!vcf_core::utf8::is_valid(extra)) extra.clear();
    const std::string text = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    InvokeBody body = RawBody{text};
    auto parsed = parse_json_text(text);
    // Whatever the library reads, the reader reads alike.
    if (const auto plain = nlohmann::json::parse(text, nullptr, false); !plain.is_discarded() && parsed != plain)
        std::abort();
    if (parsed) body = std::move(*parsed);

    for (const std::string_view key : {std::string_view("path"), std::string_view("mapping"),
                                       std::string_view("options"), std::string_view(extra)}) {
        check(lookup_argument(body, key), key);
        check(read_text_argument(body, key), key);
        check(read_bool_argument(body, key), key);
        const auto mapping = read_mapping_argument(body, key);
        check(mapping, key);
        if (mapping) check_mapping(*mapping);
        const auto optional_mapping = read_optional_mapping_argument(body, key);
        check(optional_mapping, key);
        if (optional_mapping && *optional_mapping) check_mapping(**optional_mapping);
        check(read_options_argument(body, key), key);
    }
    if (const auto* json = std::get_if<nlohmann::json>(&body)) {
        if (!vcf_core::utf8::is_valid(describe_json(*json))) std::abort();
        if (json->is_object()) {
            const auto mapping = column_mapping_from_json(*json);
            if (mapping) check_mapping(*mapping);
            else if (mapping.error().empty()) std::abort();
            if (const auto options = table_options_from_object(*json); !options && options.error().empty())
                std::abort();
        }
        if (json->is_array())
            if (const auto options = table_options_from_array(*json); !options && options.error().empty()) std::abort();
    }
    return 0;
}
