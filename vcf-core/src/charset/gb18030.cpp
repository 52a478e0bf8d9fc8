// The Encoding Standard's gb18030 decoder (GBK's too), step by step.
#include <algorithm>
#include <optional>

#include "charset/byte_queue.hpp"
#include "charset/decoders.hpp"
#include "charset/index_table.hpp"

namespace vcf_core {

namespace {

// The index gb18030 ranges code point; 0 for null.
char32_t ranges_code_point(std::uint32_t pointer) {
    // Pointers up to 39419 lie in the BMP and those from 189000 on map to U+10000 and up; 1237575
    // is U+10FFFF. The gap between has no characters.
    if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return 0;
    // A single exception to the ranges (bytes 0x81 0x35 0xF4 0x37), so it is tested before the
    // search.
    if (pointer == 7457) return 0xE7C7;
    const auto ranges = gb18030_ranges();
    const auto after = std::ranges::upper_bound(ranges, pointer, {}, &RangeStart::pointer);
    const RangeStart& start = *(after - 1);  // the first range starts at pointer 0
    return start.code_point + (pointer - start.pointer);
}

}  // namespace

// The pending bytes fill first, second and third in that order, with 0 meaning not yet read. The
// branches therefore test from third down to first.
std::string decode_gb18030(std::string_view bytes) {
    int first = 0;
    int second = 0;
    int third = 0;
    return run_decoder(bytes, [&](ByteQueue& in, int byte, std::string& out) {
        if (byte == end_of_queue && first == 0 && second == 0 && third == 0) return false;
        if (byte == end_of_queue) {
            // Input that ends inside a character gives one error; with the state cleared, the next
            // end_of_queue returns false.
            first = second = third = 0;
            emit_error(out);
        } else if (third != 0) {
            if (!in_range(byte, 0x30, 0x39)) {
                // Only the first byte is given up. 0x81 0x30 0x81 0x41 gives an error, then '0',
                // then the pair 0x81 0x41.
                in.restore(3);  // second, third, byte
                first = second = third = 0;
                emit_error(out);
                return true;
            }
            // Digits run 0x30 to 0x39 and the third byte has 126 values. For example 0x90 0x30
            // 0x81 0x30 gives 15 * 12600 = 189000, which is U+10000.
            const auto pointer = static_cast<std::uint32_t>(
                (first - 0x81) * (10 * 126 * 10) + (second - 0x30) * (10 * 126) + (third - 0x81) * 10 + byte - 0x30);
            const char32_t code_point = ranges_code_point(pointer);
            first = second = third = 0;
            if (code_point == 0) emit_error(out);
            else emit(out, code_point);
        } else if (second != 0) {
            if (in_range(byte, 0x81, 0xFE)) {
                third = byte;
                return true;
            }
            in.restore(2);  // second, byte
            first = second = 0;
            emit_error(out);
        } else if (first != 0) {
            if (in_range(byte, 0x30, 0x39)) {
                second = byte;
                return true;
            }
            const int lead = first;
            first = 0;
            std::optional<std::uint32_t> pointer;
            // 0x7F is no trail byte, so the offset closes the hole: 0x7E gives 62 and 0x80 gives
            // 63, 190 values in all.
            const int offset = byte < 0x7F ? 0x40 : 0x41;
            if (in_range(byte, 0x40, 0x7E) || in_range(byte, 0x80, 0xFE))
                pointer = static_cast<std::uint32_t>((lead - 0x81) * 190 + (byte - offset));
            emit_or_restore(out, in, pointer ? index_code_point(gb18030_index(), *pointer) : 0, byte);
        } else if (is_ascii_byte(byte)) {
            emit(out, static_cast<char32_t>(byte));
        } else if (byte == 0x80) {
            emit(out, 0x20AC);
        } else if (in_range(byte, 0x81, 0xFE)) {
            first = byte;
        } else {
            emit_error(out);
        }
        return true;
    });
}

}  // namespace vcf_core
