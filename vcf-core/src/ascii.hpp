// ASCII-only character helpers for the formats' own keywords, markers and
// hex digits (never for user text, which takes the Unicode rules).
#pragma once

#include <array>
#include <string_view>

namespace vcf_core {

inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

inline bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Keywords are mostly written in the case they are compared with.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

// The value of a hex digit, or -1. A table: quoted-printable text of other
// scripts is mostly hex digits.
inline int hex_value(char c) {
    static constexpr auto values = [] {
        std::array<signed char, 256> table{};
        table.fill(-1);
        for (int d = 0; d < 10; ++d) table['0' + d] = static_cast<signed char>(d);
        for (int d = 0; d < 6; ++d) {
            table['A' + d] = static_cast<signed char>(10 + d);
            table['a' + d] = static_cast<signed char>(10 + d);
        }
        return table;
    }();
    return values[static_cast<unsigned char>(c)];
}

}  // namespace vcf_core
