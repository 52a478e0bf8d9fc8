// Reading an input whole and saving an output atomically. Failures are "io"
// command errors carrying the system's text.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "ipc/command_error.hpp"

namespace zelvo::ipc {

struct InputFile {
    std::string file_name;  // last component of the path, may be empty
    std::string bytes;
};

std::expected<InputFile, CommandError> read_input(const std::string& path);

// The target keeps its old content or holds exactly `bytes`, never a part.
std::expected<void, CommandError> write_atomic(const std::string& target, std::string_view bytes);

// Takes an output's bytes in pieces, as they are made.
using ByteSink = std::function<void(std::string_view)>;
using OutputMaker = std::function<std::expected<void, CommandError>(const ByteSink&)>;
// write_atomic of the bytes `make` hands to the sink it is given. No file is
// touched before the first bytes come; when `make` fails, its error is given
// and the target kept.
std::expected<void, CommandError> write_atomic_made(const std::string& target, const OutputMaker& make);

// The last path component, `\` and `/` both separators; "" for a root, a bare
// drive or a trailing "..".
std::string file_name_of(std::string_view path);

// "<system text> (os error N)".
std::string os_error_text(int error);

}  // namespace zelvo::ipc
