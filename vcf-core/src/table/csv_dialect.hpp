// The one CSV dialect the core reads, as a small state machine: general CSV
// libraries differ on exactly these points (text after a closing quote,
// quotes inside a field, unclosed quotes, empty lines).
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "byte_search.hpp"

namespace vcf_core::csv_dialect {

// CR LF, a lone CR and LF each end a line: the same as turning every CR LF
// into LF and then every CR left into LF, without a pass over the text.
inline bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// The first line: the text before the first line end.
inline std::string_view first_line(std::string_view text) { return text.substr(0, find_either(text, 0, '\n', '\r')); }

// A quoted field resolved in place: its text ends at `end`; the text read
// goes on at `next`.
struct Resolved {
    std::size_t end;
    std::size_t next;
};

// Resolves the quoted field whose opening quote is at `start`, in place (the
// text only shrinks under the read position): two quotes become one, a line
// end one LF, and what follows the closing quote up to the next delimiter or
// line end is kept as it stands.
inline Resolved resolve_quoted(std::string& text, std::size_t start, char delimiter) {
    char* const t = text.data();
    const std::size_t n = text.size();
    std::size_t w = start;
    std::size_t r = start + 1;
    for (;;) {
        const std::size_t q = find_either(text, r, '"', '\r');
        std::memmove(t + w, t + r, q - r);
        w += q - r;
        if (q == n) return {w, n};  // never closed: runs to the end of the text
        if (t[q] == '\r') {
            t[w++] = '\n';
            r = q + (q + 1 < n && t[q + 1] == '\n' ? 2 : 1);
        } else if (q + 1 < n && t[q + 1] == '"') {
            t[w++] = '"';
            r = q + 2;
        } else {
            const std::size_t end = find_any(text, q + 1, delimiter, '\n', '\r');
            std::memmove(t + w, t + q + 1, end - q - 1);
            return {w + (end - q - 1), end};
        }
    }
}

// Splits `text` into records, resolving quoted fields in place, and hands
// every field to `on_field` as its place in `text` (a pointer and a size, so
// it can be shrunk where it lies), then ends each record with
// `on_record_end`, which returns false to stop.
template <class OnField, class OnRecordEnd>
void for_each_field(std::string& text, char delimiter, OnField&& on_field, OnRecordEnd&& on_record_end) {
    char* const t = text.data();
    const std::size_t n = text.size();
    // Quoted fields are resolved below the read position, so what it has seen ahead stays true.
    ForwardFinder<3> field_ends(text, {delimiter, '\n', '\r'});
    std::size_t r = 0;
    while (r < n) {
        if (is_line_end(t[r])) {  // an empty line is no record (nor is the LF of a CR LF)
            ++r;
            continue;
        }
        for (;;) {
            const std::size_t start = r;
            std::size_t end;
            if (r < n && t[r] == '"') {
                const Resolved quoted = resolve_quoted(text, start, delimiter);
                end = quoted.end;
                r = quoted.next;
            } else {
                r = field_ends.next(r);
                end = r;
            }
            on_field(t + start, end - start);
            if (r < n && t[r] == delimiter) {
                ++r;
                continue;
            }
            if (r < n) ++r;  // the line end
            break;
        }
        if (!on_record_end()) return;
    }
}

}  // namespace vcf_core::csv_dialect
