// The name proposed for an output and the extension a save path ends in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vcf_core/records.hpp"

namespace zelvo::ipc {

// The name before its last '.'; the whole name without a '.', or when the
// only '.' leads it (".csv" is a stem of its own).
std::string_view file_stem(std::string_view file_name);

// The stem with ".vcf" for a table input, ".xlsx" for a vCard input.
std::string suggested_name(std::string_view file_name, vcf_core::InputKind kind);

// The text after the last '.' of the file name the path is saved under (after
// its last '/'), ASCII lower-cased; none without a '.' or with only a leading
// one, and none for a name that is empty, "." or "..": "" for a trailing '.'.
std::optional<std::string> save_path_extension(std::string_view path);

}  // namespace zelvo::ipc
