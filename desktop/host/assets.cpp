/*
 * Looks up compiled-in page files by exact key and unpacks them. The tables hold only views, so
 * each find_asset call decompresses the stream again into a string the caller owns.
 */
#include "host/assets.hpp"

#include <algorithm>
#include <cstdint>

#include <brotli/decode.h>

namespace zelvo::host {

// Gives nothing both for an unknown key and for a stream that does not decompress.
std::optional<std::string> find_asset(const AssetTable& table, std::string_view key) {
    const auto it = std::ranges::find(table.assets, key, &Asset::key);
    if (it == table.assets.end()) return std::nullopt;
    return brotli_decompress(it->brotli);
}

std::span<const std::string_view> page_script_hashes(const AssetTable& table, std::string_view key) {
    const auto it = std::ranges::find(table.page_hashes, key, &PageHashes::page);
    if (it == table.page_hashes.end()) return {};
    return it->hashes;
}

std::optional<std::string> brotli_decompress(std::string_view stream) {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (state == nullptr) return std::nullopt;
    std::string out;
    std::size_t available_in = stream.size();
    auto next_in = reinterpret_cast<const uint8_t*>(stream.data());
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        const std::size_t used = out.size();
        // Room grows by four times the stream, at least 16 KiB: a 1000-byte stream gets 16384
        // bytes per round, a 10000-byte one 40000. Resizing may move the buffer, so next_out is
        // taken anew each round.
        out.resize(used + std::max<std::size_t>(stream.size() * 4, 16 * 1024));
        std::size_t available_out = out.size() - used;
        auto next_out = reinterpret_cast<uint8_t*>(out.data() + used);
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
        // Cuts off the unwritten tail, so the size is again the number of bytes decoded and the
        // next round appends there.
        out.resize(out.size() - available_out);
    }
    BrotliDecoderDestroyInstance(state);
    // A stream that stops early or carries bytes after its end is broken.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
    return out;
}

}  // namespace zelvo::host
