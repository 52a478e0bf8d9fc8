#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"
#include "vcf_core/vcf.hpp"

namespace vcf_core {

namespace {

constexpr std::size_t first_piece_octets = 75;
constexpr std::size_t later_piece_octets = 74;  // after the fold's space

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Readers drop a continuation's leading white space (ours drops all of the
// Unicode White_Space set), so none of it may start a piece: not only space
// and tab but also, say, a no-break space.
std::size_t blank_length(std::string_view rest, std::size_t at) {
    const char c = rest[at];
    if (c == ' ' || c == '\t') return 1;
    if (static_cast<unsigned char>(c) < 0xC0) return 0;
    const auto lead = static_cast<unsigned char>(c);
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > rest.size()) return 0;
    std::size_t i = at;
    return is_white_space(utf8::next(rest, i)) ? length : 0;
}

// Only when no cut fits in front of `limit`: the line grows past it, up to the
// first non-blank after the character at `limit`.
std::size_t forward_cut(std::string_view rest, std::size_t limit) {
    std::size_t q = limit;
    while (q < rest.size() && is_continuation(rest[q])) ++q;
    while (q < rest.size()) {
        const std::size_t blank = blank_length(rest, q);
        if (blank == 0) break;
        q += blank;
    }
    return q;
}

// Never in a UTF-8 sequence, and never so that the next piece starts with a
// blank: a reader dropping a continuation's leading white space loses nothing.
std::size_t cut_position(std::string_view rest, std::size_t limit) {
    std::size_t p = limit;
    while (p > 0 && is_continuation(rest[p])) --p;
    if (p == 0) return forward_cut(rest, limit);
    while (blank_length(rest, p) != 0) {
        --p;
        while (p > 0 && is_continuation(rest[p])) --p;
        if (p == 0) return forward_cut(rest, limit);
    }
    return p;
}

// The length of the next piece of `rest`: all of it when it fits.
std::size_t piece_length(std::string_view rest, bool first) {
    const std::size_t limit = first ? first_piece_octets : later_piece_octets;
    return rest.size() > limit ? cut_position(rest, limit) : rest.size();
}

}  // namespace

std::vector<std::string_view> fold_line(std::string_view line) {
    std::vector<std::string_view> pieces;
    std::string_view rest = line;
    do {
        const std::size_t length = piece_length(rest, pieces.empty());
        pieces.push_back(rest.substr(0, length));
        rest.remove_prefix(length);
    } while (!rest.empty());
    return pieces;
}

void append_folded(std::string& out, std::string_view line) {
    std::string_view rest = line;
    bool first = true;
    do {
        const std::size_t length = piece_length(rest, first);
        if (!first) out.push_back(' ');
        out.append(rest.substr(0, length)).append("\r\n");
        rest.remove_prefix(length);
        first = false;
    } while (!rest.empty());
}

}  // namespace vcf_core
