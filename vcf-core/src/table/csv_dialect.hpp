// The one CSV dialect the core reads, as a small state machine: general CSV
// libraries differ on exactly these points (text after a closing quote,
// quotes inside a field, unclosed quotes, empty lines).
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "byte_search.hpp"
#include "vcf_core/csv.hpp"

namespace vcf_core::csv_dialect {

// CR LF, then every CR left, become LF, in place (the same result as two
// passes over the text).
inline void unify_line_ends(std::string& text) {
    char* const t = text.data();
    const std::size_t n = text.size();
    const void* found = std::memchr(t, '\r', n);
    if (!found) return;
    // Moves the runs between CRs whole; a byte at a time costs a fifth of a read.
    std::size_t w = static_cast<std::size_t>(static_cast<const char*>(found) - t);
    std::size_t r = w;
    while (r < n) {  // t[r] is a CR
        t[w++] = '\n';
        r += (r + 1 < n && t[r + 1] == '\n') ? 2 : 1;
        found = std::memchr(t + r, '\r', n - r);
        const std::size_t next = found ? static_cast<std::size_t>(static_cast<const char*>(found) - t) : n;
        std::memmove(t + w, t + r, next - r);
        w += next - r;
        r = next;
    }
    text.resize(w);
}

// Splits normalised text into records and hands each to `on_record`, which
// returns false to stop. Quoted fields are resolved in place (the text only
// shrinks under the read position), so every field is a view into `text`.
// A record keeps at most `max_fields` + 1 fields, so a line of millions of
// delimiters costs no view per delimiter: the last one kept stands for all
// the rest, and holds one with content if any has (`has_content`).
template <class OnRecord, class HasContent>
void for_each_record(std::string& text, char delimiter, OnRecord&& on_record, std::size_t max_fields,
                     HasContent&& has_content) {
    char* const t = text.data();
    const std::size_t n = text.size();
    auto field_end = [&](std::size_t r) { return find_either(text, r, delimiter, '\n'); };
    CsvRecord record;
    std::size_t r = 0;
    while (r < n) {
        if (t[r] == '\n') {  // an empty line is no record
            ++r;
            continue;
        }
        record.fields.clear();
        for (;;) {
            const std::size_t start = r;
            std::size_t w;
            if (r < n && t[r] == '"') {
                w = start;
                ++r;
                for (;;) {
                    const void* found = std::memchr(t + r, '"', n - r);
                    const std::size_t q = found ? static_cast<std::size_t>(static_cast<const char*>(found) - t) : n;
                    std::memmove(t + w, t + r, q - r);
                    w += q - r;
                    if (q == n) {  // never closed: runs to the end of the text
                        r = n;
                        break;
                    }
                    if (q + 1 < n && t[q + 1] == '"') {
                        t[w++] = '"';
                        r = q + 2;
                        continue;
                    }
                    r = q + 1;
                    const std::size_t e = field_end(r);  // text after the closing quote, as it stands
                    std::memmove(t + w, t + r, e - r);
                    w += e - r;
                    r = e;
                    break;
                }
            } else {
                r = field_end(r);
                w = r;
            }
            const std::string_view field(t + start, w - start);
            if (record.fields.size() <= max_fields)
                record.fields.push_back(field);
            else if (!has_content(record.fields.back()) && has_content(field))
                record.fields.back() = field;
            if (r < n && t[r] == delimiter) {
                ++r;
                continue;
            }
            if (r < n) ++r;  // the line feed
            break;
        }
        if (!on_record(record)) return;
    }
}

}  // namespace vcf_core::csv_dialect
