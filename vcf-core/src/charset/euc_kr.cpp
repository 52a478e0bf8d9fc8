// The Encoding Standard's EUC-KR decoder, step by step.
#include <optional>

#include "charset/byte_queue.hpp"
#include "charset/decoders.hpp"
#include "charset/index_table.hpp"

namespace vcf_core {

std::string decode_euc_kr(std::string_view bytes) {
    int leading = 0;
    return run_decoder(bytes, [&](ByteQueue& in, int byte, std::string& out) {
        if (byte == end_of_queue) return end_with_leading(out, leading);
        if (leading != 0) {
            const int lead = leading;
            leading = 0;
            // Stays empty for a trail byte out of range, because 0 is itself a valid pointer.
            std::optional<std::uint32_t> pointer;
            // Each lead byte covers the 190 trail values 0x41 to 0xFE. For example 0xB0 0xA1 gives
            // 47 * 190 + 96 = 9026, which is U+AC00.
            if (in_range(byte, 0x41, 0xFE)) pointer = static_cast<std::uint32_t>((lead - 0x81) * 190 + (byte - 0x41));
            emit_or_restore(out, in, pointer ? index_code_point(euc_kr_index(), *pointer) : 0, byte);
        } else if (is_ascii_byte(byte)) {
            emit(out, static_cast<char32_t>(byte));
        } else if (in_range(byte, 0x81, 0xFE)) {
            // Held until the next call, which clears it before looking at the trail byte, so a bad
            // pair leaves no state behind.
            leading = byte;
        } else {
            emit_error(out);
        }
        return true;
    });
}

}  // namespace vcf_core
