// The Encoding Standard's Shift_JIS decoder, step by step.
#include <optional>

#include "charset/byte_queue.hpp"
#include "charset/decoders.hpp"
#include "charset/index_table.hpp"

namespace vcf_core {

// One lead byte at most is pending in leading. The range 8836 to 10715 covers leads 0xF0 to 0xF9:
// 0xF0 0x40 gives 47 * 188 = 8836, hence U+E000.
std::string decode_shift_jis(std::string_view bytes) {
    int leading = 0;
    return run_decoder(bytes, [&](ByteQueue& in, int byte, std::string& out) {
        if (byte == end_of_queue) return end_with_leading(out, leading);
        if (leading != 0) {
            const int lead = leading;
            leading = 0;
            std::optional<std::uint32_t> pointer;
            // Trail bytes skip 0x7F: 0x7E gives 62 and 0x80 gives 63.
            const int offset = byte < 0x7F ? 0x40 : 0x41;
            // Joins the two lead ranges: 0x9F gives 30 and 0xE0 gives 31. For example 0x82 0xA0
            // gives 188 + 95 = 283, which is U+3042.
            const int lead_offset = lead < 0xA0 ? 0x81 : 0xC1;
            if (in_range(byte, 0x40, 0x7E) || in_range(byte, 0x80, 0xFC))
                pointer = static_cast<std::uint32_t>((lead - lead_offset) * 188 + byte - offset);
            // Windows' user-defined characters (EUDC), in the private use area.
            if (pointer && *pointer >= 8836 && *pointer <= 10715) emit(out, 0xE000 - 8836 + *pointer);
            else emit_or_restore(out, in, pointer ? index_code_point(jis0208_index(), *pointer) : 0, byte);
        } else if (is_ascii_byte(byte) || byte == 0x80) {
            // 0x80 passes through as U+0080.
            emit(out, static_cast<char32_t>(byte));
        } else if (in_range(byte, 0xA1, 0xDF)) {
            emit(out, static_cast<char32_t>(0xFF61 - 0xA1 + byte));
        } else if (in_range(byte, 0x81, 0x9F) || in_range(byte, 0xE0, 0xFC)) {
            leading = byte;
        } else {
            emit_error(out);
        }
        return true;
    });
}

}  // namespace vcf_core
