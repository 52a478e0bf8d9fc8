#include "ipc/file_io.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace zelvo::ipc {

namespace {

CommandError io_error(std::string message) { return {"io", std::move(message)}; }

// The path as a string literal: backslashes doubled, quotes and controls escaped.
std::string quoted(std::string_view path) {
    std::string out = "\"";
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        // U+0080 to U+009F, the C1 controls, are two bytes: C2 80 to C2 9F.
        if (c == '\xC2' && i + 1 < path.size() && (static_cast<unsigned char>(path[i + 1]) & 0xE0) == 0x80) {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(path[++i])));
            out += buf;
            continue;
        }
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char buf[12];
                std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// The system stops a path at a NUL and would use another file than the one named.
std::expected<void, CommandError> refuse_nul(std::string_view path) {
    if (path.find('\0') == std::string_view::npos) return {};
    return std::unexpected(io_error("file name contained an unexpected NUL byte"));
}

// A folder gives the system's "Is a directory"; a pipe, socket or device
// "Operation not supported".
std::expected<void, CommandError> refuse_unless_regular(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return {};
    return std::unexpected(io_error(os_error_text(S_ISDIR(status.st_mode) ? EISDIR : EOPNOTSUPP)));
}

std::expected<void, CommandError> refuse_irregular(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return std::unexpected(io_error(os_error_text(errno)));
    return refuse_unless_regular(status);
}

// The opened file's status, which must be that of a regular file.
std::expected<struct stat, CommandError> regular_status(int fd) {
    struct stat status;
    if (::fstat(fd, &status) != 0) return std::unexpected(io_error(os_error_text(errno)));
    if (auto regular = refuse_unless_regular(status); !regular) return std::unexpected(regular.error());
    return status;
}

std::string at_path(std::string text, std::string_view path) { return text + " at path " + quoted(path); }

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// splitmix64: fast, and good enough to spread six characters evenly.
struct Generator {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, bound) by rejection.
    std::uint64_t below(std::uint64_t bound) {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t x;
        do x = next();
        while (x >= limit);
        return x % bound;
    }
};

std::uint64_t cheap_seed() {
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
    return now ^ (static_cast<std::uint64_t>(thread) << 1) ^ (static_cast<std::uint64_t>(::getpid()) << 32);
}

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int max_attempts = 65536;

std::expected<std::string, CommandError> absolute_folder_of(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash == 0 ? 1 : slash);
    if (folder.empty()) folder = ".";
    if (folder.front() == '/') return folder;
    std::string cwd(256, '\0');
    while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        if (errno != ERANGE) return std::unexpected(io_error(os_error_text(errno)));
        cwd.resize(cwd.size() * 2);
    }
    cwd.resize(cwd.find('\0'));
    if (cwd.back() != '/') cwd += '/';
    return cwd + folder;
}

std::expected<void, CommandError> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(io_error(os_error_text(errno)));
        }
        if (n == 0) return std::unexpected(io_error("failed to write whole buffer"));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// A rename needs only the folder's permission, so the target's own is
// checked: a file the process may not write, or one without any write bit
// (which root could write), is kept as it is.
bool read_only(const struct stat& status, const std::string& target) {
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// /proc tells the umask without changing it; umask() reads it only by
// setting it, which for a moment would apply to files other threads create.
mode_t process_umask() {
    if (const FileHandle status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC)); status.get() >= 0) {
        std::array<char, 4096> text{};
        const ssize_t n = ::read(status.get(), text.data(), text.size() - 1);
        const std::string_view lines(text.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
        if (const std::size_t at = lines.find("\nUmask:\t"); at != std::string_view::npos)
            return static_cast<mode_t>(std::strtoul(text.data() + at + 8, nullptr, 8) & 0777);
    }
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// The new file takes the replaced file's permission bits, and its owner and
// group where the process may set them; for a new target the usual 0666 under
// the umask. Set-id bits are dropped, as writing to the file would. Gives the
// error number of a failure, 0 on success.
int take_target_attributes(int fd, const std::string& target) {
    struct stat old;
    if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return ::fchmod(fd, 0666 & ~process_umask()) == 0 ? 0 : errno;
    if (read_only(old, target)) return EACCES;
    // Another owner needs root; another group, membership in it.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
        errno != EPERM && errno != EINVAL)
        return errno;
    return ::fchmod(fd, old.st_mode & 0777) == 0 ? 0 : errno;
}

// The temporary names of one save in the target's folder: ".tmp" and 6 random
// characters, at most 65,536 of them, the generator re-seeded from the
// system's random source before the fourth.
class TemporaryNames {
public:
    explicit TemporaryNames(const std::string& folder)
        : prefix_((folder.back() == '/' ? folder : folder + "/") + ".tmp") {
        draw();
    }
    const std::string& current() const { return current_; }
    // Moves on to another name; false once every attempt is used.
    bool next() {
        if (attempt_ == max_attempts) return false;
        draw();
        return true;
    }

private:
    void draw() {
        if (++attempt_ == 4) {
            std::uint64_t seed;
            if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) random_.state = seed;
        }
        current_ = prefix_;
        for (int k = 0; k < 6; ++k) current_ += alphabet[random_.below(alphabet.size())];
    }

    std::string prefix_;
    Generator random_{cheap_seed()};
    int attempt_ = 0;
    std::string current_;
};

// Offers names to `claim`, which takes one exclusively and gives 0 or an
// error number; a name that exists moves on to the next. Gives 0, the error
// that stopped it, or EEXIST when every name was taken.
template <class Claim>
int claim_name(TemporaryNames& names, Claim claim) {
    while (true) {
        const int error = claim(names.current());
        if (error != EEXIST && error != EADDRINUSE) return error;
        if (!names.next()) return EEXIST;
    }
}

CommandError claim_error(int error, const TemporaryNames& names, const std::string& folder) {
    if (error == EEXIST) return io_error(at_path("too many temporary files exist", folder));
    return io_error(at_path(os_error_text(error), names.current()));
}

// Flushes the data written, then gives the file the target's attributes.
// A failed flush names the temporary path.
std::expected<void, CommandError> finish_data(int fd, const std::string& temp, const std::string& target) {
    // The data reaches the disk before the name does: renaming unflushed data
    // over the old file can leave an empty file after a power cut, and both
    // versions lost.
    if (::fsync(fd) != 0) return std::unexpected(io_error(at_path(os_error_text(errno), temp)));
    if (const int error = take_target_attributes(fd, target); error != 0)
        return std::unexpected(io_error(os_error_text(error)));
    return {};
}

std::expected<void, CommandError> move_over(const std::string& temp, const std::string& target) {
    if (::rename(temp.c_str(), target.c_str()) == 0) return {};
    const int error = errno;
    ::unlink(temp.c_str());
    return std::unexpected(io_error(os_error_text(error)));
}

// Gives a file opened with O_TMPFILE a name, never one that exists.
int link_unnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return errno;
    // No /proc: the descriptor itself, which needs CAP_DAC_READ_SEARCH.
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// A file's data from its start, written to another.
std::expected<void, CommandError> copy_data(int from, int to) {
    std::array<char, 65536> chunk;
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(from, chunk.data(), chunk.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(io_error(os_error_text(errno)));
        }
        if (n == 0) return {};
        if (auto written = write_all(to, {chunk.data(), static_cast<std::size_t>(n)}); !written) return written;
        at += n;
    }
}

// The temporary file of one save, taken when the first bytes come (or at
// the end, for none), so that an output that fails to be made touches no
// file. Where the file system allows it, the file has no name until just
// before the move, so that a save killed on the way leaves nothing behind;
// where the folder cannot have such a file, or it cannot be named, a file
// under a free temporary name serves, removed again when the save fails.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : target_(target) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (named_) ::unlink(names_->current().c_str());
    }

    // The first failure is kept, and the bytes after it dropped.
    void append(std::string_view bytes) {
        if (bytes.empty() || failure_) return;
        if (!opened_) {
            if (auto file = open(); !file) {
                failure_ = std::move(file.error());
                return;
            }
        }
        if (auto written = write_all(fd_, bytes); !written)
            failure_ = io_error(at_path(written.error().message, names_->current()));
    }

    // Flushes the data and moves it over the target.
    std::expected<void, CommandError> save() {
        if (!opened_) {
            if (auto file = open(); !file) return file;
        }
        if (failure_) return std::unexpected(std::move(*failure_));
        if (auto finished = finish_data(fd_, names_->current(), target_); !finished) return finished;
        if (!unnamed_) return move();
        const int error = claim_name(*names_, [&](const std::string& name) { return link_unnamed(fd_, name); });
        if (error == EEXIST) return std::unexpected(claim_error(error, *names_, folder_));
        if (error == 0) {
            named_ = true;
            return move();
        }
        return save_named_copy();
    }

private:
    std::expected<void, CommandError> open() {
        opened_ = true;
        if (auto usable = refuse_nul(target_); !usable) return usable;
        auto folder = absolute_folder_of(target_);
        if (!folder) return std::unexpected(std::move(folder.error()));
        folder_ = std::move(*folder);
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ < 0) return open_named();
        unnamed_ = true;
        names_.emplace(folder_);  // the messages give the name it is to take
        return {};
    }

    std::expected<void, CommandError> open_named() {
        names_.emplace(folder_);
        // Private until it takes its final mode, just before the move.
        const int error = claim_name(*names_, [&](const std::string& name) {
            fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            return fd_ < 0 ? errno : 0;
        });
        if (error != 0) return std::unexpected(claim_error(error, *names_, folder_));
        named_ = true;
        return {};
    }

    // The file without a name cannot be named: its data goes the named way.
    std::expected<void, CommandError> save_named_copy() {
        const FileHandle unnamed(std::exchange(fd_, -1));
        unnamed_ = false;
        if (auto file = open_named(); !file) return file;
        if (auto copied = copy_data(unnamed.get(), fd_); !copied)
            return std::unexpected(io_error(at_path(copied.error().message, names_->current())));
        if (auto finished = finish_data(fd_, names_->current(), target_); !finished) return finished;
        return move();
    }

    std::expected<void, CommandError> move() {
        named_ = false;  // moved, or removed by move_over
        return move_over(names_->current(), target_);
    }

    const std::string& target_;
    std::string folder_;
    std::optional<TemporaryNames> names_;
    int fd_ = -1;
    bool opened_ = false;
    bool unnamed_ = false;  // the file has no name yet
    bool named_ = false;    // a temporary name to remove if the save fails
    std::optional<CommandError> failure_;
};

}  // namespace

std::string os_error_text(int error) {
    std::string text = std::system_category().message(error);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
    if (text.empty()) text = "error " + std::to_string(error);
    return text + " (os error " + std::to_string(error) + ")";
}

std::string file_name_of(std::string_view path) {
    std::size_t end = path.size();
    while (true) {
        while (end > 0 && (path[end - 1] == '/' || path[end - 1] == '\\')) --end;
        std::size_t start = end;
        while (start > 0 && path[start - 1] != '/' && path[start - 1] != '\\') --start;
        const std::string_view part = path.substr(start, end - start);
        if (part == ".") {
            end = start;
            continue;
        }
        const bool bare_drive = start == 0 && part.size() == 2 && part[1] == ':' &&
                                ((part[0] | 0x20) >= 'a' && (part[0] | 0x20) <= 'z');
        if (part == ".." || bare_drive) return {};
        return std::string(part);
    }
}

std::expected<InputFile, CommandError> read_input(const std::string& path) {
    if (auto usable = refuse_nul(path); !usable) return std::unexpected(usable.error());
    // Only a regular file is read: a pipe or a device could block the window
    // for ever, or never end. The check comes before opening, which some
    // devices act on, and again on the opened file, which may be another.
    if (auto regular = refuse_irregular(path); !regular) return std::unexpected(regular.error());
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return std::unexpected(io_error(os_error_text(errno)));
    const auto status = regular_status(file.get());
    if (!status) return std::unexpected(status.error());
    InputFile input{file_name_of(path), {}};
    // Room for the whole file at once; one that changes meanwhile is still read to its end.
    if (status->st_size > 0) input.bytes.reserve(static_cast<std::size_t>(status->st_size));
    std::array<char, 65536> chunk;
    while (true) {
        const ssize_t n = ::read(file.get(), chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(io_error(os_error_text(errno)));
        }
        if (n == 0) break;
        input.bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return input;
}

std::expected<void, CommandError> write_atomic(const std::string& target, std::string_view bytes) {
    TemporaryFile file(target);
    file.append(bytes);
    return file.save();
}

std::expected<void, CommandError> write_atomic_made(const std::string& target, const OutputMaker& make) {
    TemporaryFile file(target);
    if (auto made = make([&](std::string_view bytes) { file.append(bytes); }); !made) return made;
    return file.save();
}

}  // namespace zelvo::ipc
