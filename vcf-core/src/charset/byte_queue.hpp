// What every decoder of the Encoding Standard reads from and writes to: the
// input read a byte at a time, where "restore" puts back the bytes just read,
// and the UTF-8 output with U+FFFD for each error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vcf_core/utf8.hpp"

namespace vcf_core {

constexpr int end_of_queue = -1;

struct ByteQueue {
    std::string_view bytes;
    std::size_t at = 0;

    // The next byte, or end_of_queue, which stays at the end.
    int read() { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : end_of_queue; }

    // The bytes the standard restores are always the last ones read.
    void restore(std::size_t count) { at -= count; }
};

inline bool is_ascii_byte(int byte) { return byte >= 0x00 && byte <= 0x7F; }

inline bool in_range(int byte, int low, int high) { return byte >= low && byte <= high; }

inline void emit(std::string& out, char32_t code_point) { utf8::append(out, code_point); }

inline void emit_error(std::string& out) { out += "\xEF\xBF\xBD"; }

}  // namespace vcf_core
