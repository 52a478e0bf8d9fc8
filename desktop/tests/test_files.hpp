// A temporary folder and whole-file helpers for tests on real files.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::test {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char pattern[] = "/tmp/zelvo-test-XXXXXX";
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // array; the unique name keeps parallel tests apart.
        path = ::mkdtemp(pattern);
    }
    // A copy would share the path, and whichever was destroyed first would delete the folder under
    // the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path().filename().string());
        // Directory iteration has no specified order; sorting lets tests compare whole lists.
        std::sort(out.begin(), out.end());
        return out;
    }
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just like an empty file.
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void spit(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zelvo::test
