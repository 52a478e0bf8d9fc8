// The Encoding Standard's Big5 decoder, step by step.
#include <optional>

#include "charset/byte_queue.hpp"
#include "charset/decoders.hpp"
#include "charset/index_table.hpp"

namespace vcf_core {

namespace {

// The four pointers that stand for two code points each.
struct Pair {
    std::uint32_t pointer;
    char32_t first;
    char32_t second;
};
constexpr Pair pairs[] = {
    {1133, 0x00CA, 0x0304},
    {1135, 0x00CA, 0x030C},
    {1164, 0x00EA, 0x0304},
    {1166, 0x00EA, 0x030C},
};

bool emit_pair(std::string& out, std::uint32_t pointer) {
    for (const Pair& pair : pairs) {
        if (pair.pointer != pointer) continue;
        emit(out, pair.first);
        emit(out, pair.second);
        return true;
    }
    return false;
}

}  // namespace

std::string decode_big5(std::string_view bytes) {
    int leading = 0;
    return run_decoder(bytes, [&](ByteQueue& in, int byte, std::string& out) {
        if (byte == end_of_queue) return end_with_leading(out, leading);
        if (leading != 0) {
            const int lead = leading;
            // Cleared before the trail byte is judged, so that a byte put back by emit_or_restore
            // is read afresh and not as another trail.
            leading = 0;
            std::optional<std::uint32_t> pointer;
            // Trail bytes form two runs, 0x40 to 0x7E for 0 to 62 and 0xA1 to 0xFE for 63 to 156,
            // so each lead spans 157 pointers: 0x88 0x62 gives 7 * 157 + 34 = 1133, the first of
            // the pairs.
            const int offset = byte < 0x7F ? 0x40 : 0x62;
            if (in_range(byte, 0x40, 0x7E) || in_range(byte, 0xA1, 0xFE))
                pointer = static_cast<std::uint32_t>((lead - 0x81) * 157 + (byte - offset));
            // Tried before the index, whose lookup can give only one code point.
            if (pointer && emit_pair(out, *pointer)) return true;
            // A trail outside both runs leaves no pointer and becomes an error; after 0x88 0x20
            // the 0x20 is read again as a space.
            emit_or_restore(out, in, pointer ? index_code_point(big5_index(), *pointer) : 0, byte);
        } else if (is_ascii_byte(byte)) {
            emit(out, static_cast<char32_t>(byte));
        } else if (in_range(byte, 0x81, 0xFE)) {
            leading = byte;
        } else {
            emit_error(out);
        }
        return true;
    });
}

}  // namespace vcf_core
