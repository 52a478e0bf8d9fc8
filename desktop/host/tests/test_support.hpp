// Helpers shared by the host's tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <glib.h>

namespace zelvo::host::test {

inline std::string read_fixture(std::string_view relative) {
    // Binary mode keeps the bytes as stored, which the hashes depend on. A file that cannot be
    // opened reads as an empty string, without an error of its own.
    std::ifstream in(std::string(ZELVO_TEST_DIR) + "/fixtures/" + std::string(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 'sha256-BASE64', computed independently of the build tool.
inline std::string sha256_source(std::string_view bytes) {
    // GLib gives the digest as 64 hex digits, but the base64 form needs the 32 raw bytes. The pair
    // "a7" becomes 10 * 16 + 7 = 167.
    gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()),
                                             bytes.size());
    guchar digest[32];
    for (int i = 0; i < 32; ++i)
        digest[i] = guchar(g_ascii_xdigit_value(hex[2 * i]) * 16 + g_ascii_xdigit_value(hex[2 * i + 1]));
    g_free(hex);
    gchar* b64 = g_base64_encode(digest, 32);
    std::string out = "'sha256-" + std::string(b64) + "'";
    g_free(b64);
    return out;
}

}  // namespace zelvo::host::test
