// The Encoding Standard's single-byte decoder, and x-user-defined.
#include "charset/byte_queue.hpp"
#include "charset/decoders.hpp"
#include "charset/single_byte_index.hpp"

namespace vcf_core {

// Each byte stands alone, so no state or end handling is needed. The index has 128 entries and
// starts at byte 0x80, hence the subtraction.
std::string decode_single_byte(std::string_view bytes, Encoding encoding) {
    const auto index = single_byte_index(encoding);
    std::string out;
    // A starting size only: a code point from U+0800 up takes three bytes, and the string then
    // grows.
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else if (const char32_t code_point = index[byte - 0x80]; code_point != 0) {
            emit(out, code_point);
        } else {
            emit_error(out);
        }
    }
    return out;
}

std::string decode_x_user_defined(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // 0x80 to 0xFF become U+F780 to U+F7FF, three bytes each in UTF-8, so the reserved size is
        // always enough.
        emit(out, byte < 0x80 ? char32_t{byte} : char32_t{0xF780} + byte - 0x80);
    }
    return out;
}

}  // namespace vcf_core
