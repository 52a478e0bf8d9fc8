// The Encoding Standard's EUC-JP decoder, step by step.
#include "charset/byte_queue.hpp"
#include "charset/decoders.hpp"
#include "charset/index_table.hpp"

namespace vcf_core {

// State kept between bytes: leading is the pending byte, or 0 for none, and jis0212 says which
// index the pending pair uses.
std::string decode_euc_jp(std::string_view bytes) {
    bool jis0212 = false;
    int leading = 0;
    return run_decoder(bytes, [&](ByteQueue& in, int byte, std::string& out) {
        if (byte == end_of_queue) return end_with_leading(out, leading);
        if (leading == 0x8E && in_range(byte, 0xA1, 0xDF)) {  // half-width katakana
            leading = 0;
            // For example 0x8E 0xB1 gives 0xFF61 - 0xA1 + 0xB1 = U+FF71.
            emit(out, static_cast<char32_t>(0xFF61 - 0xA1 + byte));
        } else if (leading == 0x8F && in_range(byte, 0xA1, 0xFE)) {
            // A three-byte character: the second byte takes the place of 0x8F, so the third is
            // handled like the trail of a pair.
            jis0212 = true;
            leading = byte;
        } else if (leading != 0) {
            const int lead = leading;
            leading = 0;
            char32_t code_point = 0;
            if (in_range(lead, 0xA1, 0xFE) && in_range(byte, 0xA1, 0xFE)) {
                // 94 trail values per lead: 0xA4 0xA2 gives 3 * 94 + 1 = 283, which is U+3042 in
                // jis0208.
                const auto pointer = static_cast<std::uint32_t>((lead - 0xA1) * 94 + byte - 0xA1);
                code_point = index_code_point(jis0212 ? jis0212_index() : jis0208_index(), pointer);
            }
            // Cleared whether or not the pair was found, or the next pair would be read from
            // jis0212.
            jis0212 = false;
            emit_or_restore(out, in, code_point, byte);
        } else if (is_ascii_byte(byte)) {
            emit(out, static_cast<char32_t>(byte));
        } else if (byte == 0x8E || byte == 0x8F || in_range(byte, 0xA1, 0xFE)) {
            leading = byte;
        } else {
            emit_error(out);
        }
        return true;
    });
}

}  // namespace vcf_core
