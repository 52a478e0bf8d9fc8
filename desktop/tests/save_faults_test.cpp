// Saving under faults: a process killed mid-save, a disk that takes no more, and a
// folder whose temporary names are taken.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ipc/file_io.hpp"
#include "ipc/save_commands.hpp"
#include "test_files.hpp"

using namespace zelvo::ipc;
using zelvo::test::slurp;
using zelvo::test::spit;
using zelvo::test::TempDir;

namespace {

// While above zero, each exclusive create or link of a ".tmp" name first makes
// that file as another program would, so the create really collides.
std::atomic<int> collisions{0};

// Whether the folder refuses a file without a name, as some file systems do;
// whether such a file cannot be named (no /proc, no capability).
bool unnamed_refused = false;
bool link_refused = false;

void collide(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash || std::strncmp(slash + 1, ".tmp", 4) != 0 || collisions.fetch_sub(1) <= 0) return;
    const int other = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (other >= 0) {
        (void)!::write(other, "theirs", 6);
        ::close(other);
    }
}

}  // namespace

// write_atomic's calls to open() land here (the test links it statically).
extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && unnamed_refused) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if (flags & O_EXCL) collide(path);
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

namespace {

// What write_atomic asked of the disk, in order; whether a flush fails; and
// the temporary file's permission bits when its data was flushed.
std::vector<std::string> disk_calls;
bool failing_flush = false;
mode_t flushed_mode = 0;
// A pipe that a flush writes to and then waits for ever, in a child about to be killed.
int flush_reached = -1;

}  // namespace

extern "C" int fsync(int fd) {
    disk_calls.push_back("fsync");
    struct stat status;
    flushed_mode = ::fstat(fd, &status) == 0 ? status.st_mode & 07777 : 0;
    if (flush_reached >= 0) {  // tell the test, then wait to be killed
        (void)!::write(flush_reached, "f", 1);
        while (true) ::pause();
    }
    if (failing_flush) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    disk_calls.push_back("linkat");
    if (link_refused) {
        errno = ENOENT;
        return -1;
    }
    collide(to);
    return static_cast<int>(::syscall(SYS_linkat, from_dir, from, to_dir, to, flags));
}

extern "C" int rename(const char* from, const char* to) {
    disk_calls.push_back("rename");
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {

std::string pattern(std::size_t size, char seed) {
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(seed + i % 61);
    return out;
}

}  // namespace

TEST(SaveFaults, AKilledSaveLeavesTheTargetOldOrComplete) {
    TempDir dir;
    const std::string target = dir / "contacts.vcf";
    const std::string old_content = pattern(1 << 20, 'o');
    const std::string first = pattern(16 << 20, 'a');
    const std::string second = pattern(12 << 20, 'b');
    spit(target, old_content);
    std::mt19937 random(13);
    int seen_old = 0, seen_new = 0;
    for (int round = 0; round < 24; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) (void)write_atomic(target, i % 2 ? second : first);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40'000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string now = slurp(target);
        const bool is_old = now == old_content, is_new = now == first || now == second;
        EXPECT_TRUE(is_old || is_new) << "round " << round << ": " << now.size() << " bytes";
        seen_old += is_old;
        seen_new += is_new;
        // Only a kill between naming the temporary file and the move leaves it;
        // the next save does not mind it.
    }
    std::printf("[ killed   ] 24 saves: target old %d times, complete new %d times, %zu files left\n", seen_old,
                seen_new, dir.names().size() - 1);
    ASSERT_TRUE(write_atomic(target, "final"));
    EXPECT_EQ(slurp(target), "final");
}

TEST(SaveFaults, ASaveKilledBeforeTheMoveLeavesNothingBehind) {
    // The child stops once its data is written, in the flush, and is killed there.
    TempDir dir;
    const std::string target = dir / "contacts.vcf";
    spit(target, "old");
    int reached[2];
    ASSERT_EQ(::pipe(reached), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(reached[0]);
        flush_reached = reached[1];
        (void)write_atomic(target, pattern(1 << 20, 'n'));
        ::_exit(1);
    }
    ::close(reached[1]);
    char byte = 0;
    const bool flushing = ::read(reached[0], &byte, 1) == 1;
    ::close(reached[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(flushing);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"contacts.vcf"});
    EXPECT_EQ(slurp(target), "old");
}

TEST(SaveFaults, AFullDiskFailsTheCommandWithIoAndKeepsTheOldTarget) {
    // A file-size limit stands in for a full disk: it fails the write even for root.
    TempDir dir;
    const std::string input = dir / "list.csv";
    std::string csv = "Name;Phone\n";
    for (int i = 0; i < 2000; ++i)
        csv += "Person " + std::to_string(i) + ";+7 900 " + std::to_string(1000000 + i) + "\n";
    spit(input, csv);
    const std::string target = dir / "out.vcf";
    spit(target, "old vcard");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16384, 16384};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto saved = convert_and_save(input, target, std::nullopt, false, {});
        ::_exit(!saved && saved.error().code == "io" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(slurp(target), "old vcard");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"list.csv", "out.vcf"}));
}

// Into a file without a name; the named temporary file where the folder
// refuses one, or where such a file cannot be named: the same rules each way.
enum class Way { unnamed, named, unnamed_unlinkable };

class SaveFaultsEitherWay : public testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        unnamed_refused = GetParam() == Way::named;
        link_refused = GetParam() == Way::unnamed_unlinkable;
    }
    void TearDown() override { unnamed_refused = link_refused = false; }
};

const char* name_of(Way way) {
    constexpr std::array<const char*, 3> names{"Unnamed", "Named", "UnnamedUnlinkable"};
    return names[static_cast<std::size_t>(way)];
}

void PrintTo(Way way, std::ostream* out) { *out << name_of(way); }

std::string way_name(const testing::TestParamInfo<Way>& info) { return name_of(info.param); }

INSTANTIATE_TEST_SUITE_P(Ways, SaveFaultsEitherWay, testing::Values(Way::unnamed, Way::named, Way::unnamed_unlinkable),
                         way_name);

TEST_P(SaveFaultsEitherWay, TakenTemporaryNamesAreSkippedAndLeftAlone) {
    TempDir dir;
    const std::string target = dir / "out.csv";
    spit(target, "old");
    collisions = 100;
    const auto saved = write_atomic(target, "new");
    collisions = 0;
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(slurp(target), "new");
    const auto names = dir.names();
    ASSERT_EQ(names.size(), 101u);
    for (const std::string& name : names) {
        if (name != "out.csv") {
            EXPECT_EQ(slurp(dir / name), "theirs") << name;
        }
    }
}

TEST_P(SaveFaultsEitherWay, AFolderWithEveryTemporaryNameTakenFailsWithIo) {
    TempDir dir;
    const std::string target = dir / "out.csv";
    spit(target, "old");
    collisions = 1 << 30;
    const auto saved = write_atomic(target, "new");
    collisions = 0;
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, "io");
    EXPECT_TRUE(saved.error().message.starts_with("too many temporary files exist at path ")) << saved.error().message;
    EXPECT_EQ(slurp(target), "old");
}

TEST_P(SaveFaultsEitherWay, TheDataIsOnTheDiskBeforeTheNameMoves) {
    TempDir dir;
    const std::string target = dir / "out.vcf";
    spit(target, "old");
    disk_calls.clear();
    ASSERT_TRUE(write_atomic(target, "new"));
    // A file without a name takes its temporary name only after the flush;
    // one that cannot be named is written again the named way.
    const std::vector<std::string> calls[] = {
        {"fsync", "linkat", "rename"}, {"fsync", "rename"}, {"fsync", "linkat", "linkat", "fsync", "rename"}};
    EXPECT_EQ(disk_calls, calls[static_cast<int>(GetParam())]);
    EXPECT_EQ(slurp(target), "new");
}

TEST_P(SaveFaultsEitherWay, AnOutputInPiecesIsSavedWholeOrNotAtAll) {
    const std::vector<std::string> pieces = {pattern(100000, 'a'), "", pattern(70000, 'b'), pattern(3, 'c')};
    const std::string whole = pieces[0] + pieces[2] + pieces[3];
    for (const bool make_fails : {false, true}) {
        SCOPED_TRACE(make_fails ? "the maker fails" : "the maker succeeds");
        TempDir dir;
        const std::string target = dir / "out.vcf";
        spit(target, "old");
        disk_calls.clear();
        const auto saved = write_atomic_made(target, [&](const ByteSink& write) -> std::expected<void, CommandError> {
            for (const std::string& piece : pieces) write(piece);
            if (make_fails) return std::unexpected(CommandError{"empty_result", "none"});
            return {};
        });
        EXPECT_EQ(saved.has_value(), !make_fails);
        EXPECT_EQ(slurp(target), make_fails ? "old" : whole);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"out.vcf"});
        if (make_fails) {
            EXPECT_EQ(disk_calls, std::vector<std::string>{});
        }
    }
}

TEST_P(SaveFaultsEitherWay, NoOneCanReadTheDataBeforeItTakesTheTargetsMode) {
    TempDir dir;
    const std::string target = dir / "shared.vcf";
    spit(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    ASSERT_TRUE(write_atomic(target, "new"));
    EXPECT_EQ(flushed_mode, 0600u);
    struct stat status;
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_P(SaveFaultsEitherWay, AFailedFlushFailsWithIoAndKeepsTheOldTarget) {
    TempDir dir;
    const std::string target = dir / "out.vcf";
    spit(target, "old");
    disk_calls.clear();
    failing_flush = true;
    const auto saved = write_atomic(target, "new");
    failing_flush = false;
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, "io");
    EXPECT_TRUE(saved.error().message.starts_with("Input/output error (os error 5) at path ")) << saved.error().message;
    EXPECT_EQ(disk_calls, (std::vector<std::string>{"fsync"}));
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"out.vcf"}));
}
