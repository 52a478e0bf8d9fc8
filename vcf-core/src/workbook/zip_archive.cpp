#include "workbook/zip_archive.hpp"

#include <libdeflate.h>
#include <zip.h>

namespace vcf_core {

void ZipArchive::Close::operator()(zip* archive) const { zip_discard(archive); }

std::optional<ZipArchive> ZipArchive::open(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return std::nullopt;
    }
    return ZipArchive(archive, bytes.size());
}

bool ZipArchive::contains(const std::string& name) const {
    return zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE) >= 0;
}

// The entry inflated in one call by libdeflate, several times quicker than libzip's stream, when
// its directory entry holds: anything unexpected (encryption, another method, a size or checksum
// that does not match, a size past the budget) is left to the stream, which decides as before.
// The two inflaters give the same bytes for every stream a writer makes; libdeflate also takes
// a few malformed code tables that zlib refuses.
std::optional<std::string> ZipArchive::read_whole(std::uint64_t index) {
    zip_stat_t stat;
    constexpr zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                                    ZIP_STAT_ENCRYPTION_METHOD;
    if (zip_stat_index(archive_.get(), index, 0, &stat) != 0 || (stat.valid & needed) != needed ||
        stat.encryption_method != ZIP_EM_NONE || inflated_ > max_inflated || stat.size > max_inflated - inflated_)
        return std::nullopt;
    const bool stored = stat.comp_method == ZIP_CM_STORE;
    // Sizes are lies, not something to allocate, when the entry would not fit in the archive or
    // inflate past what deflate can give (1032 to 1).
    if (stat.comp_size > size_ ||
        (stored ? stat.size != stat.comp_size
                : stat.comp_method != ZIP_CM_DEFLATE || stat.size / 1032 > stat.comp_size + 1))
        return std::nullopt;
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_.get(), index, ZIP_FL_COMPRESSED),
                                                            &zip_fclose);
    if (!file) return std::nullopt;
    std::string raw(static_cast<std::size_t>(stat.comp_size), '\0');
    if (zip_fread(file.get(), raw.data(), raw.size()) != static_cast<zip_int64_t>(raw.size())) return std::nullopt;
    std::string out;
    if (stored) {
        out = std::move(raw);
    } else {
        std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
            libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
        if (!inflater) return std::nullopt;
        bool whole = false;
        // Not filled first: only what inflates is ever touched.
        out.resize_and_overwrite(static_cast<std::size_t>(stat.size), [&](char* data, std::size_t size) {
            std::size_t in = 0, inflated = 0;
            whole = libdeflate_deflate_decompress_ex(inflater.get(), raw.data(), raw.size(), data, size, &in,
                                                     &inflated) == LIBDEFLATE_SUCCESS &&
                    in == raw.size() && inflated == size;
            return size;
        });
        if (!whole) return std::nullopt;
    }
    if (libdeflate_crc32(0, out.data(), out.size()) != stat.crc) return std::nullopt;
    inflated_ += out.size();
    return out;
}

Result<std::string> ZipArchive::read(const std::string& name) {
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return std::unexpected(CoreError::excel_read("missing part " + name));
    if (auto whole = read_whole(static_cast<std::uint64_t>(index))) return std::move(*whole);
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0), &zip_fclose);
    if (!file) return std::unexpected(CoreError::excel_read("cannot open part " + name));
    // The declared size is not trusted for allocation: the text grows with what actually inflates.
    std::string out;
    char buffer[1 << 16];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) return std::unexpected(CoreError::excel_read("cannot read part " + name));
        if (got == 0) break;
        inflated_ += static_cast<std::size_t>(got);
        if (inflated_ > max_inflated)
            return std::unexpected(CoreError::excel_read("workbook too large when unpacked (" + name + ")"));
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
}

}  // namespace vcf_core
