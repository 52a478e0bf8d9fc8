#include "vcf_core/vcf.hpp"

namespace vcf_core {

namespace {

constexpr std::size_t first_piece_octets = 75;
constexpr std::size_t later_piece_octets = 74;  // after the fold's space

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Only when no cut fits in front of `limit`: the line grows past it, up to the
// first non-blank after the character at `limit`.
std::size_t forward_cut(std::string_view rest, std::size_t limit) {
    std::size_t q = limit;
    while (q < rest.size() && is_continuation(rest[q])) ++q;
    while (q < rest.size() && is_blank(rest[q])) ++q;
    return q;
}

// Never in a UTF-8 sequence, and never so that the next piece starts with a
// blank: a reader dropping a continuation's leading white space loses nothing.
std::size_t cut_position(std::string_view rest, std::size_t limit) {
    std::size_t p = limit;
    while (p > 0 && is_continuation(rest[p])) --p;
    if (p == 0) return forward_cut(rest, limit);
    while (is_blank(rest[p])) {
        --p;
        while (p > 0 && is_continuation(rest[p])) --p;
        if (p == 0) return forward_cut(rest, limit);
    }
    return p;
}

}  // namespace

std::vector<std::string_view> fold_line(std::string_view line) {
    std::vector<std::string_view> pieces;
    std::string_view rest = line;
    std::size_t limit = first_piece_octets;
    while (rest.size() > limit) {
        const std::size_t cut = cut_position(rest, limit);
        pieces.push_back(rest.substr(0, cut));
        rest.remove_prefix(cut);
        limit = later_piece_octets;
    }
    if (!rest.empty() || pieces.empty()) pieces.push_back(rest);
    return pieces;
}

}  // namespace vcf_core
