// The Encoding Standard's EUC-KR decoder, step by step.
#include <optional>

#include "charset/byte_queue.hpp"
#include "charset/decoders.hpp"
#include "charset/index_table.hpp"

namespace vcf_core {

std::string decode_euc_kr(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    ByteQueue in{bytes};
    int leading = 0;
    for (;;) {
        const int byte = in.read();
        if (byte == end_of_queue) {
            if (leading != 0) emit_error(out);
            return out;
        }
        if (leading != 0) {
            const int lead = leading;
            leading = 0;
            std::optional<std::uint32_t> pointer;
            if (in_range(byte, 0x41, 0xFE)) pointer = static_cast<std::uint32_t>((lead - 0x81) * 190 + (byte - 0x41));
            const char32_t code_point = pointer ? index_code_point(euc_kr_index(), *pointer) : 0;
            if (code_point != 0) {
                emit(out, code_point);
                continue;
            }
            if (is_ascii_byte(byte)) in.restore(1);
            emit_error(out);
            continue;
        }
        if (is_ascii_byte(byte)) {
            emit(out, static_cast<char32_t>(byte));
        } else if (in_range(byte, 0x81, 0xFE)) {
            leading = byte;
        } else {
            emit_error(out);
        }
    }
}

}  // namespace vcf_core
