// A zip archive opened from memory, read entry by entry under one inflation budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vcf_core/error.hpp"

struct zip;

namespace vcf_core {

class ZipArchive {
public:
    // Everything read from one archive together; a bomb stops here instead of filling memory.
    static constexpr std::size_t max_inflated = std::size_t{256} << 20;

    // Empty when the bytes are no zip archive. The bytes must outlive the archive.
    static std::optional<ZipArchive> open(std::string_view bytes);

    // Starts the budget again, as if the archive had just been opened.
    void restart_budget() { inflated_ = 0; }
    bool contains(const std::string& name) const;
    // The entry's bytes; the name is matched without regard to case, as package part names are.
    Result<std::string> read(const std::string& name);

private:
    struct Close {
        void operator()(zip* archive) const;
    };
    ZipArchive(zip* archive, std::size_t size) : archive_(archive), size_(size) {}
    std::optional<std::string> read_whole(std::uint64_t index);

    std::unique_ptr<zip, Close> archive_;
    std::size_t size_;  // of the archive's bytes
    std::size_t inflated_ = 0;
};

}  // namespace vcf_core
