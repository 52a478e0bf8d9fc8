// The Encoding Standard's ISO-2022-JP decoder, step by step: a state per
// character set, switched by escape sequences.
#include <optional>

#include "charset/byte_queue.hpp"
#include "charset/decoders.hpp"
#include "charset/index_table.hpp"

namespace vcf_core {

namespace {

enum class State { ascii, roman, katakana, leading_byte, trailing_byte, escape_start, escape };

// The state that an escape sequence's final byte selects.
std::optional<State> escape_target(int leading, int byte) {
    if (leading == 0x28 && byte == 0x42) return State::ascii;  // ESC ( B
    if (leading == 0x28 && byte == 0x4A) return State::roman;  // ESC ( J
    if (leading == 0x28 && byte == 0x49) return State::katakana;  // ESC ( I
    if (leading == 0x24 && (byte == 0x40 || byte == 0x42)) return State::leading_byte;  // ESC $ @, ESC $ B
    return std::nullopt;
}

}  // namespace

std::string decode_iso_2022_jp(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    ByteQueue in{bytes};
    State state = State::ascii;
    State output_state = State::ascii;
    int leading = 0;
    bool output = false;  // an escape sequence came last
    for (;;) {
        const int byte = in.read();
        switch (state) {
            case State::ascii:
            case State::roman:
                if (byte == 0x1B) {
                    state = State::escape_start;
                } else if (byte == end_of_queue) {
                    return out;
                } else {
                    output = false;
                    if (!is_ascii_byte(byte) || byte == 0x0E || byte == 0x0F)
                        emit_error(out);
                    else if (state == State::roman && byte == 0x5C)
                        emit(out, 0x00A5);
                    else if (state == State::roman && byte == 0x7E)
                        emit(out, 0x203E);
                    else
                        emit(out, static_cast<char32_t>(byte));
                }
                break;
            case State::katakana:
                if (byte == 0x1B) {
                    state = State::escape_start;
                } else if (byte == end_of_queue) {
                    return out;
                } else {
                    output = false;
                    if (in_range(byte, 0x21, 0x5F))
                        emit(out, static_cast<char32_t>(0xFF61 - 0x21 + byte));
                    else
                        emit_error(out);
                }
                break;
            case State::leading_byte:
                if (byte == 0x1B) {
                    state = State::escape_start;
                } else if (byte == end_of_queue) {
                    return out;
                } else if (in_range(byte, 0x21, 0x7E)) {
                    output = false;
                    leading = byte;
                    state = State::trailing_byte;
                } else {
                    output = false;
                    emit_error(out);
                }
                break;
            case State::trailing_byte:
                if (byte == 0x1B) {
                    state = State::escape_start;
                    emit_error(out);
                } else if (in_range(byte, 0x21, 0x7E)) {
                    state = State::leading_byte;
                    const auto pointer = static_cast<std::uint32_t>((leading - 0x21) * 94 + byte - 0x21);
                    const char32_t code_point = index_code_point(jis0208_index(), pointer);
                    if (code_point == 0)
                        emit_error(out);
                    else
                        emit(out, code_point);
                } else {  // end of queue too
                    state = State::leading_byte;
                    emit_error(out);
                }
                break;
            case State::escape_start:
                if (byte == 0x24 || byte == 0x28) {
                    leading = byte;
                    state = State::escape;
                    break;
                }
                if (byte != end_of_queue) in.restore(1);
                output = false;
                state = output_state;
                emit_error(out);
                break;
            case State::escape: {
                const int lead = leading;
                leading = 0;
                if (const auto target = escape_target(lead, byte)) {
                    state = output_state = *target;
                    // Two escape sequences in a row are an error.
                    if (output) emit_error(out);
                    output = true;
                    break;
                }
                in.restore(byte == end_of_queue ? 1 : 2);  // leading, and byte
                output = false;
                state = output_state;
                emit_error(out);
                break;
            }
        }
    }
}

}  // namespace vcf_core
