/*
 * Checks the byte finders of byte_search.hpp against plain searches on random texts from a fixed
 * seed, so a failure repeats. Two helpers give the expected position; the test asks each finder
 * from many starting points in the same text, then compares the count over the whole text.
 */
#include "byte_search.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace vcf_core;

namespace {

// A miss gives text.size() instead of npos, which is the answer expected of the finders.
std::size_t first_of(std::string_view text, std::size_t from, std::string_view bytes) {
    const std::size_t at = text.find_first_of(bytes, from);
    return at == std::string_view::npos ? text.size() : at;
}

// Without the cast, '\xFF' would be negative where char is signed and would pass for a control
// byte.
std::size_t first_control_or_quote(std::string_view text, std::size_t from) {
    while (from < text.size() && static_cast<unsigned char>(text[from]) >= 0x20 && text[from] != '"') ++from;
    return from;
}

}  // namespace

// Random texts of every length around the 8-, 16- and 64-byte steps, the
// sought bytes sparse or dense.
TEST(ByteSearch, AgreesWithAPlainSearch) {
    std::mt19937 gen(5);
    const char alphabet[] = {';', '\n', '\r', 'a', '\0', '\xFF', '"', ' ', '\x1F', '\x9F'};
    for (int round = 0; round < 3000; ++round) {
        std::string text(round % 100 == 0 ? 20000 : gen() % 300, 'x');  // some past 255 blocks
        const unsigned density = 1 + gen() % 40;
        for (char& c : text)
            if (gen() % density == 0) c = alphabet[gen() % sizeof alphabet];
        ForwardFinder<3> finder(text, {';', '\n', '\r'});
        for (std::size_t from = 0; from <= text.size(); from += 1 + gen() % 5) {
            const std::size_t want = first_of(text, from, std::string_view(";\n\r"));
            ASSERT_EQ(find_any(text, from, ';', '\n', '\r'), want) << round << ' ' << from;
            ASSERT_EQ(finder.next(from), want) << round << ' ' << from;
            // The length 2 is spelled out because the sought bytes begin with a NUL, which would
            // otherwise end the view.
            ASSERT_EQ(find_either(text, from, '\0', '"'), first_of(text, from, std::string_view("\0\"", 2)));
            ASSERT_EQ(find_below_or_any<0x20>(text, from, '"'), first_control_or_quote(text, from))
                << round << ' ' << from;
        }
        std::size_t count = 0;
        for (const char c : text) count += c == ';' || c == '\n' || c == '\r';
        ASSERT_EQ(count_any(text, ';', '\n', '\r'), count) << round;
    }
}
