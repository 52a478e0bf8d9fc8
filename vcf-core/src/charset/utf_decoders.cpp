// The Encoding Standard's UTF-8 and UTF-16 decoders, step by step (valid
// UTF-8 is copied as it is).
#include "charset/byte_queue.hpp"
#include "charset/decoders.hpp"

namespace vcf_core {

// Valid input skips the decoder; the rest of the function serves input with at least one error.
// needed is the number of continuation bytes the character takes and seen how many have come,
// while lower and upper bound the next one.
std::string decode_utf8(std::string_view bytes) {
    if (utf8::is_valid(bytes)) return std::string(bytes);
    char32_t code_point = 0;
    int seen = 0;
    int needed = 0;
    int lower = 0x80;
    int upper = 0xBF;
    return run_decoder(bytes, [&](ByteQueue& in, int byte, std::string& out) {
        if (byte == end_of_queue && needed != 0) {
            needed = 0;
            emit_error(out);
            return true;
        }
        if (byte == end_of_queue) return false;
        if (needed == 0) {
            if (is_ascii_byte(byte)) {
                emit(out, static_cast<char32_t>(byte));
            } else if (in_range(byte, 0xC2, 0xDF)) {
                needed = 1;
                code_point = static_cast<char32_t>(byte & 0x1F);
            } else if (in_range(byte, 0xE0, 0xEF)) {
                // The narrowed bounds refuse encodings that are too long (0xE0 0x80) and, for
                // 0xED, the surrogates U+D800 to U+DFFF.
                if (byte == 0xE0) lower = 0xA0;
                if (byte == 0xED) upper = 0x9F;
                needed = 2;
                code_point = static_cast<char32_t>(byte & 0xF);
            } else if (in_range(byte, 0xF0, 0xF4)) {
                // In the same way 0xF0 must give at least U+10000 and 0xF4 at most U+10FFFF.
                if (byte == 0xF0) lower = 0x90;
                if (byte == 0xF4) upper = 0x8F;
                needed = 3;
                code_point = static_cast<char32_t>(byte & 0x7);
            } else {
                emit_error(out);
            }
            return true;
        }
        if (!in_range(byte, lower, upper)) {
            code_point = 0;
            needed = seen = 0;
            lower = 0x80;
            upper = 0xBF;
            // The byte may start a character of its own: 0xE2 0x41 gives an error and then 'A'.
            // needed is 0 by now, so it is read as a first byte.
            in.restore(1);
            emit_error(out);
            return true;
        }
        // Only the second byte of a character has special bounds.
        lower = 0x80;
        upper = 0xBF;
        // Six bits per byte: 0xE2 0x82 0xAC goes 0x2, 0x82, 0x20AC.
        code_point = (code_point << 6) | static_cast<char32_t>(byte & 0x3F);
        if (++seen != needed) return true;
        emit(out, code_point);
        code_point = 0;
        needed = seen = 0;
        return true;
    });
}

std::string decode_utf16(std::string_view bytes, bool big_endian) {
    // end_of_queue marks no pending byte, since 0 is a common byte in UTF-16.
    int leading_byte = end_of_queue;  // none
    char32_t leading_surrogate = 0;   // none
    return run_decoder(bytes, [&](ByteQueue& in, int byte, std::string& out) {
        // An odd last byte, a lone leading surrogate or both together give a single error.
        if (byte == end_of_queue && (leading_byte != end_of_queue || leading_surrogate != 0)) {
            leading_byte = end_of_queue;
            leading_surrogate = 0;
            emit_error(out);
            return true;
        }
        if (byte == end_of_queue) return false;
        if (leading_byte == end_of_queue) {
            leading_byte = byte;
            return true;
        }
        const auto code_unit = static_cast<char32_t>(big_endian ? (leading_byte << 8) + byte
                                                                : (byte << 8) + leading_byte);
        leading_byte = end_of_queue;
        if (leading_surrogate != 0) {
            const char32_t lead = leading_surrogate;
            leading_surrogate = 0;
            if (code_unit >= 0xDC00 && code_unit <= 0xDFFF) {
                // For example 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                emit(out, 0x10000 + ((lead - 0xD800) << 10) + (code_unit - 0xDC00));
            } else {
                // The error stands for the unpaired surrogate alone; the code unit is read again,
                // so 0xD800 0x0041 gives an error and then 'A'.
                in.restore(2);  // the code unit's two bytes
                emit_error(out);
            }
        } else if (code_unit >= 0xD800 && code_unit <= 0xDBFF) {
            leading_surrogate = code_unit;
        } else if (code_unit >= 0xDC00 && code_unit <= 0xDFFF) {
            emit_error(out);
        } else {
            emit(out, code_unit);
        }
        return true;
    });
}

}  // namespace vcf_core
