// Build tool: turns the page's build output into a compiled-in asset table.
//
//   embed-assets DIST_DIR OUTPUT.cpp
//
// Every file of DIST_DIR becomes one Brotli stream keyed "/" + its relative
// path; every script gets its CSP hash source, every HTML page the hash
// sources of its inline scripts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <brotli/encode.h>
#include <glib.h>

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string key;
    std::string compressed;
    std::string original;
};

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> compress(std::string_view bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 64, '\0');
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, 22, BROTLI_MODE_GENERIC, bytes.size(),
                               reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return std::nullopt;
    out.resize(size);
    return out;
}

// 'sha256-BASE64' of the bytes, as a CSP hash source.
std::string hash_source(std::string_view bytes) {
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(sum, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    guint8 digest[32];
    gsize length = sizeof digest;
    g_checksum_get_digest(sum, digest, &length);
    g_checksum_free(sum);
    gchar* base64 = g_base64_encode(digest, length);
    std::string out = "'sha256-" + std::string(base64) + "'";
    g_free(base64);
    return out;
}

bool ends_with_ci(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char a, char b) { return g_ascii_tolower(a) == g_ascii_tolower(b); });
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = g_ascii_tolower(c);
    return out;
}

// Hash sources of the inline scripts of one HTML page (scripts without src).
std::vector<std::string> inline_script_hashes(std::string_view html) {
    std::vector<std::string> hashes;
    const std::string folded = lower(html);
    std::size_t at = 0;
    while ((at = folded.find("<script", at)) != std::string::npos) {
        const std::size_t tag_end = folded.find('>', at);
        if (tag_end == std::string::npos) break;
        const std::string_view tag(folded.data() + at, tag_end - at);
        const std::size_t close = folded.find("</script", tag_end);
        if (close == std::string::npos) break;
        const bool has_src = tag.find(" src=") != std::string_view::npos ||
                             tag.find("\tsrc=") != std::string_view::npos ||
                             tag.find("\nsrc=") != std::string_view::npos;
        if (!has_src) hashes.push_back(hash_source(html.substr(tag_end + 1, close - tag_end - 1)));
        at = close;
    }
    return hashes;
}

// A C++ string literal of arbitrary bytes, split over lines.
void write_bytes(std::ostream& out, std::string_view bytes) {
    static constexpr char digits[] = "01234567";
    out << "\n    \"";
    int column = 0;
    for (unsigned char c : bytes) {
        out << '\\' << digits[c >> 6] << digits[(c >> 3) & 7] << digits[c & 7];
        if (++column == 24) {
            out << "\"\n    \"";
            column = 0;
        }
    }
    out << '"';
}

std::string literal(std::string_view text) {
    std::ostringstream out;
    write_bytes(out, text);
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: embed-assets DIST_DIR OUTPUT.cpp\n");
        return 2;
    }
    const fs::path dist = argv[1];
    std::error_code error;
    if (!fs::is_directory(dist, error)) {
        std::fprintf(stderr, "embed-assets: %s is not a folder\n", argv[1]);
        return 1;
    }

    std::vector<Entry> entries;
    for (auto it = fs::recursive_directory_iterator(dist, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        auto bytes = read_file(it->path());
        if (!bytes) {
            std::fprintf(stderr, "embed-assets: cannot read %s\n", it->path().c_str());
            return 1;
        }
        auto packed = compress(*bytes);
        if (!packed) {
            std::fprintf(stderr, "embed-assets: cannot compress %s\n", it->path().c_str());
            return 1;
        }
        std::string key = "/" + fs::relative(it->path(), dist).generic_string();
        entries.push_back({std::move(key), std::move(*packed), std::move(*bytes)});
    }
    if (error) {
        std::fprintf(stderr, "embed-assets: %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    if (entries.empty()) {
        std::fprintf(stderr, "embed-assets: %s holds no file\n", argv[1]);
        return 1;
    }
    std::ranges::sort(entries, {}, &Entry::key);

    std::ostringstream out;
    out << "// Generated by embed-assets from the page's build output; do not edit.\n"
           "#include \"embedded_assets.hpp\"\n\n"
           "#include <string_view>\n\n"
           "namespace {\n\n"
           "using namespace std::string_view_literals;\n\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        out << "// " << entries[i].key << ": " << entries[i].original.size() << " bytes\n"
            << "constexpr std::string_view asset_" << i << " =" << literal(entries[i].compressed) << "sv;\n\n";

    out << "constexpr zelvo::host::Asset assets[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        out << "    {" << literal(entries[i].key) << "sv, asset_" << i << "},\n";
    out << "};\n\n";

    std::vector<std::string> scripts;
    for (const Entry& e : entries)
        if (ends_with_ci(e.key, ".js")) scripts.push_back(hash_source(e.original));
    out << "constexpr std::string_view script_hashes[] = {\n";
    for (const std::string& h : scripts) out << "    \"" << h << "\"sv,\n";
    if (scripts.empty()) out << "    \"\"sv,  // no script: the span below stays empty\n";
    out << "};\n\n";

    std::vector<std::pair<std::string, std::vector<std::string>>> pages;
    for (const Entry& e : entries)
        if (ends_with_ci(e.key, ".html")) pages.emplace_back(e.key, inline_script_hashes(e.original));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        out << "constexpr std::string_view page_" << i << "[] = {";
        for (const std::string& h : pages[i].second) out << "\"" << h << "\"sv, ";
        out << "\"\"sv};\n";
    }
    out << "\nconstexpr zelvo::host::PageHashes page_hashes[] = {\n";
    for (std::size_t i = 0; i < pages.size(); ++i)
        out << "    {" << literal(pages[i].first) << "sv, {page_" << i << ", " << pages[i].second.size() << "}},\n";
    if (pages.empty()) out << "    {\"\"sv, {}},\n";
    out << "};\n\n"
           "}  // namespace\n\n"
           "namespace zelvo {\n\n"
           "host::AssetTable embedded_assets() {\n"
           "    return {assets, {script_hashes, "
        << scripts.size() << "}, {page_hashes, " << pages.size()
        << "}};\n"
           "}\n\n"
           "}  // namespace zelvo\n";

    // Written only when changed, so an unchanged page rebuilds nothing.
    const std::string text = out.str();
    if (read_file(argv[2]) == text) return 0;
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) {
        std::fprintf(stderr, "embed-assets: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
