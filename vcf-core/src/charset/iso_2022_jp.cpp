// The Encoding Standard's ISO-2022-JP decoder, step by step: a state per
// character set, switched by escape sequences.
#include <optional>

#include "charset/byte_queue.hpp"
#include "charset/decoders.hpp"
#include "charset/index_table.hpp"

namespace vcf_core {

namespace {

// The first four states are what an escape sequence can select. The other three are passing ones:
// trailing_byte waits for the second half of a pair, escape_start follows ESC, and escape follows
// ESC and its 0x24 or 0x28.
enum class State { ascii, roman, katakana, leading_byte, trailing_byte, escape_start, escape };

// The state that an escape sequence's final byte selects.
std::optional<State> escape_target(int leading, int byte) {
    if (leading == 0x28 && byte == 0x42) return State::ascii;                           // ESC ( B
    if (leading == 0x28 && byte == 0x4A) return State::roman;                           // ESC ( J
    if (leading == 0x28 && byte == 0x49) return State::katakana;                        // ESC ( I
    if (leading == 0x24 && (byte == 0x40 || byte == 0x42)) return State::leading_byte;  // ESC $ @, ESC $ B
    return std::nullopt;
}

}  // namespace

// state is where the next byte is read, while output_state remembers the last character set
// selected, to return to when an escape sequence fails. leading serves twice: as the lead byte of
// a pair and as the middle byte of an escape sequence.
std::string decode_iso_2022_jp(std::string_view bytes) {
    State state = State::ascii;
    State output_state = State::ascii;
    int leading = 0;
    bool output = false;  // an escape sequence came last
    return run_decoder(bytes, [&](ByteQueue& in, int byte, std::string& out) {
        switch (state) {
        case State::ascii:
        case State::roman:
            if (byte == 0x1B) {
                state = State::escape_start;
                return true;
            }
            if (byte == end_of_queue) return false;
            output = false;
            // Shift out and shift in (0x0E and 0x0F) are errors here, although they are ASCII
            // bytes.
            if (!is_ascii_byte(byte) || byte == 0x0E || byte == 0x0F) emit_error(out);
            else if (state == State::roman && byte == 0x5C) emit(out, 0x00A5);
            else if (state == State::roman && byte == 0x7E) emit(out, 0x203E);
            else emit(out, static_cast<char32_t>(byte));
            return true;
        case State::katakana:
            if (byte == 0x1B) {
                state = State::escape_start;
                return true;
            }
            if (byte == end_of_queue) return false;
            output = false;
            // For example 0x31 gives 0xFF61 - 0x21 + 0x31 = U+FF71.
            if (in_range(byte, 0x21, 0x5F)) emit(out, static_cast<char32_t>(0xFF61 - 0x21 + byte));
            else emit_error(out);
            return true;
        case State::leading_byte:
            if (byte == 0x1B) {
                state = State::escape_start;
                return true;
            }
            if (byte == end_of_queue) return false;
            output = false;
            if (in_range(byte, 0x21, 0x7E)) {
                leading = byte;
                state = State::trailing_byte;
            } else {
                emit_error(out);
            }
            return true;
        case State::trailing_byte:
            if (byte == 0x1B) {
                state = State::escape_start;
                // The lead byte has lost its trail and gives an error, but the ESC still starts an
                // escape sequence.
                emit_error(out);
                return true;
            }
            // Set before the checks, so a good pair, a bad pair and the end of the queue all go
            // back to waiting for a lead byte.
            state = State::leading_byte;
            if (in_range(byte, 0x21, 0x7E)) {
                // For example 0x24 0x22 gives 3 * 94 + 1 = 283, which is U+3042.
                const auto pointer = static_cast<std::uint32_t>((leading - 0x21) * 94 + byte - 0x21);
                const char32_t code_point = index_code_point(jis0208_index(), pointer);
                if (code_point != 0) {
                    emit(out, code_point);
                    return true;
                }
            }
            emit_error(out);  // end of queue too
            return true;
        case State::escape_start:
            if (byte == 0x24 || byte == 0x28) {
                leading = byte;
                state = State::escape;
                return true;
            }
            // The ESC alone becomes the error and the byte after it is read again as text.
            // end_of_queue is not a byte, so it has nothing to restore.
            if (byte != end_of_queue) in.restore(1);
            output = false;
            state = output_state;
            emit_error(out);
            return true;
        case State::escape: {
            const int lead = leading;
            leading = 0;
            if (const auto target = escape_target(lead, byte)) {
                // The one place that changes output_state, so a broken escape sequence leaves the
                // character set as it was.
                state = output_state = *target;
                // Two escape sequences in a row are an error.
                const bool was_output = output;
                // Set until a character or an error clears it. ESC ( B followed at once by ESC ( J
                // gives an error, yet the switch to roman still takes place.
                output = true;
                if (was_output) emit_error(out);
                return true;
            }
            // ESC ( X in the ascii state gives an error and then the text "(X".
            in.restore(byte == end_of_queue ? 1 : 2);  // leading, and byte
            output = false;
            state = output_state;
            emit_error(out);
            return true;
        }
        }
        return false;
    });
}

}  // namespace vcf_core
