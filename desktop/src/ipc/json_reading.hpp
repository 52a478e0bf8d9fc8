// JSON text read as the program reads every body and message. A number
// beyond the range of a double is valid JSON: it is read as an infinite one,
// which the argument readers refuse under its own key, where the JSON
// library would fail the whole text. Shared by the window's bridge and the
// headless driver, so both read a body alike. The bridge also bounds the
// nesting: copying or writing a value takes stack in proportion to its depth.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvo::ipc {

namespace json_reading {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the number token at the start of text (JSON's grammar), or 0.
inline std::size_t number_length(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        return i > start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    if (i < text.size() && text[i] == '0') {
        ++i;
    } else if (!digits()) {
        return 0;
    }
    if (i < text.size() && text[i] == '.' && (++i, !digits())) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return 0;
    }
    return i;
}

// Only a number with an exponent or of more than 309 digits can pass the
// largest double; the library says which do.
inline bool overflows(std::string_view number) {
    if (number.find_first_of("eE") == std::string_view::npos && number.size() <= 309) return false;
    return nlohmann::json::parse(number, nullptr, false).is_discarded();
}

}  // namespace json_reading

// The JSON value of the text, or nothing when it is not JSON or nests
// arrays and objects deeper than max_depth.
inline std::optional<nlohmann::json> parse_json_text(std::string_view text,
                                                     std::size_t max_depth = std::numeric_limits<std::size_t>::max()) {
    // Each number too large is written as 0 and remembered by its place among
    // the text's numbers; strings are skipped whole.
    struct Infinite {
        std::size_t ordinal;
        bool negative;
    };
    std::vector<Infinite> infinite;
    std::string rewritten;
    std::size_t copied = 0;
    std::size_t numbers = 0;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth > max_depth) return std::nullopt;
            continue;
        }
        if (c == ']' || c == '}') {
            if (depth > 0) --depth;
            continue;
        }
        if (c != '-' && !json_reading::is_digit(c)) continue;
        const std::size_t length = json_reading::number_length(text.substr(i));
        if (length == 0) continue;  // not JSON: the parser refuses it
        if (json_reading::overflows(text.substr(i, length))) {
            infinite.push_back({numbers, c == '-'});
            rewritten.append(text.substr(copied, i - copied)).append("0");
            copied = i + length;
        }
        ++numbers;
        i += length - 1;
    }

    nlohmann::json value;
    if (infinite.empty()) {
        value = nlohmann::json::parse(text, nullptr, false);
    } else {
        rewritten.append(text.substr(copied));
        std::size_t seen = 0;
        std::size_t next = 0;
        value = nlohmann::json::parse(
            rewritten,
            [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                if (event != nlohmann::json::parse_event_t::value || !parsed.is_number()) return true;
                if (next < infinite.size() && infinite[next].ordinal == seen) {
                    const double huge = std::numeric_limits<double>::infinity();
                    parsed = infinite[next++].negative ? -huge : huge;
                }
                ++seen;
                return true;
            },
            false);
    }
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace zelvo::ipc
