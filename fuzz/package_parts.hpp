// Fuzzing the parts inside a zip package rather than the package: random changes to
// deflated bytes rarely survive the checksum, so the parts are put into a committed
// fixture in place of its own and the package is rebuilt, stored, in memory.
#pragma once

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline std::string read_fixture(const char* name) {
    std::ifstream in(std::string(ZELVO_FIXTURES) + "/" + name, std::ios::binary);
    if (!in) std::abort();
    return {std::istreambuf_iterator<char>(in), {}};
}

// The package with each named part replaced; empty if libzip refuses.
inline std::string replace_parts(const std::string& package,
                                 const std::vector<std::pair<const char*, std::string_view>>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    // libzip frees the buffer it was opened on once it writes; give it its own copy.
    void* copy = std::malloc(package.size());
    if (!copy) std::abort();
    std::memcpy(copy, package.data(), package.size());
    zip_source_t* source = zip_source_buffer_create(copy, package.size(), 1, &error);
    zip_error_fini(&error);
    if (!source) return {};
    zip_source_keep(source);
    zip_t* archive = zip_open_from_source(source, 0, nullptr);
    if (!archive) {
        zip_source_free(source);
        zip_source_free(source);
        return {};
    }
    for (const auto& [name, data] : parts) {
        zip_source_t* part = zip_source_buffer(archive, data.data(), data.size(), 0);
        const zip_int64_t index = zip_name_locate(archive, name, 0);
        if (!part || index < 0 || zip_file_replace(archive, static_cast<zip_uint64_t>(index), part, 0) < 0)
            std::abort();
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    std::string out;
    if (zip_close(archive) == 0 && zip_source_open(source) == 0) {
        char buffer[1 << 14];
        for (zip_int64_t got; (got = zip_source_read(source, buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(got));
        zip_source_close(source);
    } else {
        zip_discard(archive);
    }
    zip_source_free(source);
    return out;
}

// A package as it is when the input starts like one; else the input's parts in the
// template: the first two bytes give the first part's length, the rest is the second part.
inline std::string package_of(std::string_view input, const std::string& package, const char* first,
                              const char* second) {
    if (input.starts_with("PK")) return std::string(input);
    if (second == nullptr) return replace_parts(package, {{first, input}});
    if (input.size() < 2) return {};
    const std::size_t length = static_cast<unsigned char>(input[0]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(input[1])) << 8;
    input.remove_prefix(2);
    const std::string_view head = input.substr(0, length);
    const std::string_view tail = input.substr(head.size());
    return replace_parts(package, {{first, head}, {second, tail}});
}
