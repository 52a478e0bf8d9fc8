// What every decoder of the Encoding Standard reads from and writes to: the
// input read a byte at a time, where "restore" puts back the bytes just read,
// and the UTF-8 output with U+FFFD for each error; and the loop that hands a
// decoder's handler one byte after the other.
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

// The last steps after a code's final byte: its code point, or (null) an
// error, after which an ASCII final byte is read again.
inline void emit_or_restore(std::string& out, ByteQueue& in, char32_t code_point, int byte) {
    if (code_point != 0) {
        emit(out, code_point);
        return;
    }
    if (is_ascii_byte(byte)) in.restore(1);
    emit_error(out);
}

// End of queue for the decoders that keep one leading byte: an error when
// one is waiting, then finished.
inline bool end_with_leading(std::string& out, int& leading) {
    if (leading == 0) return false;
    leading = 0;
    emit_error(out);
    return true;
}

// "Process a queue": the handler takes each byte, then end_of_queue, until
// it returns false (finished).
template <typename Handler>
std::string run_decoder(std::string_view bytes, Handler&& handler) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    ByteQueue in{bytes};
    while (handler(in, in.read(), out)) {
    }
    return out;
}

}  // namespace vcf_core
