#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/patterns.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

// Crafted texts can make the pattern backtrack quadratically, so a text with
// a line feed, a long white-space run or U+180E is searched in a mended copy
// where the pattern finds the same match:
// - Each white-space run becomes one character, a line feed when it holds
//   one (for ".") and a blank otherwise: "\s*" only ever succeeds by taking a
//   run whole, and the run before a failing character is no longer
//   re-scanned once per character.
// - U+180E, which PCRE2's \s takes but White_Space does not, becomes U+180F:
//   the same length, and no white space.
// - The search starts shortly before the run holding the last line feed.
//   Only "\s" crosses a line feed, so a match starting before that run takes
//   it whole, just after the introducer or after the digits; what stands
//   before it in the match is at most an introducer of 28 bytes and one
//   digit run. Earlier starts, whose ";.*" tails would each scan to the line
//   feed and fail, are not tried.
constexpr std::size_t long_run = 8;
// "добавочный" with the 3-byte letters that fold to д, о and в, then ".",
// a blank, ":" and a blank: 28 bytes.
constexpr std::size_t longest_introducer = 32;

bool needs_mending(std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = utf8::next(text, i);
        if (cp == '\n' || cp == 0x180E) return true;
        run = is_white_space(cp) ? run + 1 : 0;
        if (run >= long_run) return true;
    }
    return false;
}

struct Mended {
    std::string text;
    std::vector<std::size_t> origin;  // per byte of `text`, and its end: the offset in the original
};

Mended mend(std::string_view text) {
    Mended out;
    out.text.reserve(text.size());
    out.origin.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = utf8::next(text, i);
        if (is_white_space(cp)) {
            bool line_feed = cp == '\n';
            while (i < text.size()) {
                std::size_t next = i;
                const char32_t more = utf8::next(text, next);
                if (!is_white_space(more)) break;
                line_feed = line_feed || more == '\n';
                i = next;
            }
            out.text.push_back(line_feed ? '\n' : ' ');
            out.origin.push_back(start);
            continue;
        }
        for (std::size_t b = start; b < i; ++b) out.origin.push_back(b);
        if (cp == 0x180E) out.text.append("\xE1\xA0\x8F");
        else out.text.append(text.substr(start, i - start));
    }
    out.origin.push_back(text.size());
    return out;
}

// Where a match can start at the earliest, in a mended text.
std::size_t earliest_start(std::string_view text) {
    std::size_t at = text.rfind('\n');
    if (at == std::string_view::npos) return 0;
    while (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9') --at;
    if (at <= longest_introducer) return 0;
    at -= longest_introducer;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

// Every introducer holds an 'x', a '#', a 'd' or a Cyrillic letter, and no
// other character folds to those ASCII letters.
bool may_hold_introducer(std::string_view text) {
    // Eight bytes at a time: any byte above 0x7F, or one of the five.
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    std::size_t i = 0;
    for (; text.size() - i >= 8; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const auto has_byte = [&](char b) {
            const std::uint64_t x = word ^ (ones * static_cast<unsigned char>(b));
            return ((x - ones) & ~x & highs) != 0;
        };
        if ((word & highs) != 0 || has_byte('x') || has_byte('X') || has_byte('#') || has_byte('d') || has_byte('D'))
            return true;
    }
    // The last few bytes: one table look-up a byte instead of six comparisons.
    static constexpr auto marks = [] {
        std::array<bool, 256> table{};
        for (std::size_t b = 0x80; b < 0x100; ++b) table[b] = true;
        for (const char c : std::string_view("xX#dD")) table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    for (; i < text.size(); ++i)
        if (marks[static_cast<unsigned char>(text[i])]) return true;
    return false;
}

}  // namespace

std::optional<ExtensionMatch> find_phone_extension(std::string_view text) {
    // Most numbers have no extension; they skip the pattern.
    if (!may_hold_introducer(text)) return std::nullopt;
    if (!needs_mending(text)) return search_extension_pattern(text);
    const Mended mended = mend(text);
    const auto found = search_extension_pattern(mended.text, earliest_start(mended.text));
    if (!found) return std::nullopt;
    const std::size_t digits_start = static_cast<std::size_t>(found->digits.data() - mended.text.data());
    const std::size_t begin = mended.origin[digits_start];
    const std::size_t end = mended.origin[digits_start + found->digits.size()];
    return ExtensionMatch{mended.origin[found->start], text.substr(begin, end - begin)};
}

}  // namespace vcf_core
