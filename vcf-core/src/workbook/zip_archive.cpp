#include "workbook/zip_archive.hpp"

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
    return ZipArchive(archive);
}

bool ZipArchive::contains(const std::string& name) const {
    return zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE) >= 0;
}

Result<std::string> ZipArchive::read(const std::string& name) {
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return std::unexpected(CoreError::excel_read("missing part " + name));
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
