// Any bytes through decode_text: valid UTF-8 always; valid UTF-8 comes back as it
// is, after its mark if it has one; windows-1251 gives one character per byte.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vcf_core/decode.hpp"
#include "vcf_core/utf8.hpp"

using namespace vcf_core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = decode_text(bytes);
    if (!utf8::is_valid(text)) std::abort();
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return 0;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        if (utf8::is_valid(bytes.substr(3)) && text != bytes.substr(3)) std::abort();
    } else if (utf8::is_valid(bytes)) {
        if (text != bytes) std::abort();
    } else if (utf8::length(text) != size) {
        std::abort();
    }
    return 0;
}
