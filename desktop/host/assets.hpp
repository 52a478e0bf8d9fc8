// The page's compiled-in assets as the host serves them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelvo::host {

// One file of the page: its key ("/" + path) and one Brotli stream.
struct Asset {
    std::string_view key;
    std::string_view brotli;
};

// The inline-script hash sources of one HTML page.
struct PageHashes {
    std::string_view page;
    std::span<const std::string_view> hashes;
};

// Views of data compiled into the program; copying it copies no bytes.
struct AssetTable {
    std::span<const Asset> assets;
    std::span<const std::string_view> script_hashes;  // 'sha256-…' of every script
    std::span<const PageHashes> page_hashes;
};

// The decompressed bytes of the asset under exactly this key.
std::optional<std::string> find_asset(const AssetTable& table, std::string_view key);

// The hash sources of a page's own inline scripts; empty for an unknown page.
std::span<const std::string_view> page_script_hashes(const AssetTable& table, std::string_view key);

// The decompressed bytes of one Brotli stream, or nothing when it is broken.
std::optional<std::string> brotli_decompress(std::string_view stream);

}  // namespace zelvo::host
