#include "ipc/output_names.hpp"

namespace zelvo::ipc {

namespace {

// Position of the '.' that starts the extension, if the name has one.
std::optional<std::size_t> extension_dot(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return dot;
}

}  // namespace

std::string_view file_stem(std::string_view file_name) {
    const auto dot = extension_dot(file_name);
    return dot ? file_name.substr(0, *dot) : file_name;
}

std::string suggested_name(std::string_view file_name, vcf_core::InputKind kind) {
    std::string name(file_stem(file_name));
    name += kind == vcf_core::InputKind::vcard ? ".xlsx" : ".vcf";
    return name;
}

std::optional<std::string> save_path_extension(std::string_view path) {
    // The name the file is written under: here `\` is a character of a file
    // name, and a path ending in a separator, "." or ".." names a folder.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    if (name == "..") return std::nullopt;
    const auto dot = extension_dot(name);
    if (!dot) return std::nullopt;
    std::string extension(name.substr(*dot + 1));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

}  // namespace zelvo::ipc
