/*
 * Exercises path naming, whole-file reading and atomic saving against a real file system. A save
 * writes to a temporary file beside the target and then moves it over the target, so the tests
 * check the target's content and mode as well as the folder listing, where a leftover temporary
 * file would show. Cases that could block, or that change a process limit or the user, run in a
 * forked child. Such a child reports only through its exit status, because a failed expectation
 * inside it would not reach the parent's results.
 */
#include "ipc/file_io.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "test_files.hpp"

namespace fs = std::filesystem;
using namespace zelvo::ipc;

using zelvo::test::slurp;
using zelvo::test::spit;
using zelvo::test::TempDir;

TEST(FileName, LastComponentWithBothSeparators) {
    struct Case {
        const char* path;
        const char* name;
    };
    // Slash and backslash both separate, whatever the platform. Trailing separators and "."
    // components are skipped, so "a/b/./" gives "b". A drive, a root or a path ending in ".." has
    // no name and gives an empty string.
    const Case cases[] = {
        {"/home/u/list.csv", "list.csv"},
        {"C:\\Users\\u\\list.csv", "list.csv"},
        {"list.csv", "list.csv"},
        {"/home/u/contacts/", "contacts"},
        {"a/b/./", "b"},
        {"C:", ""},
        {"C:\\", ""},
        {"/", ""},
        {"a/..", ""},
        {"", ""},
        {"dir\\sub\\x.VCF", "x.VCF"},
    };
    for (const Case& c : cases) EXPECT_EQ(file_name_of(c.path), c.name) << c.path;
}

TEST(ReadInput, ReadsWholeFilesAndFailsWithIo) {
    TempDir dir;
    spit(dir / "empty.csv", "");
    // Large enough to need more than a small buffer, and ending in a NUL byte, so a read that
    // stops early or treats the content as a C string comes out short.
    std::string big(300000, 'x');
    big[299999] = '\0';
    spit(dir / "big.bin", big);

    auto empty = read_input(dir / "empty.csv");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->file_name, "empty.csv");
    EXPECT_EQ(empty->bytes, "");
    auto whole = read_input(dir / "big.bin");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->bytes, big);

    // A missing file, a folder and an empty path fail for different reasons, but share the code
    // "io" and a message ending in the system's error number.
    for (const std::string& bad : {dir / "missing.csv", dir.path.string(), std::string()}) {
        auto failed = read_input(bad);
        // Fatal, since error() may only be called when there is no value.
        ASSERT_FALSE(failed) << bad;
        EXPECT_EQ(failed.error().code, "io");
        EXPECT_TRUE(std::regex_search(failed.error().message, std::regex(R"(\(os error \d+\)$)")))
            << failed.error().message;
    }
    EXPECT_EQ(read_input(dir / "missing.csv").error().message, "No such file or directory (os error 2)");
}

TEST(ReadInput, OnlyRegularFilesAndAnswersAtOnce) {
    // Run in a child that an alarm ends: a read that blocks must not hang the suite.
    TempDir dir;
    spit(dir / "list.csv", "a;b\r\n");
    fs::create_symlink(dir / "list.csv", dir / "link.csv");
    // A pipe without a writer would block an ordinary open, and /dev/zero below never ends. Both
    // have to be refused by file type before any reading starts.
    ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.csv");
    struct Case {
        std::string path;
        const char* message;  // null: read
    };
    // A link to a regular file is followed, but the reported name is that of the link, not of the
    // file it points to.
    const Case cases[] = {
        {dir / "link.csv", nullptr},
        {dir / "pipe.csv", "Operation not supported (os error 95)"},
        {"/dev/zero", "Operation not supported (os error 95)"},
        {dir / "folder.csv", "Is a directory (os error 21)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case gets its own child, so one that hangs is ended by its own alarm and the others
        // still run.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(1);
            // The child leaves through _exit below, which skips destructors and exit handlers and
            // keeps it from going on to run the remaining tests.
            const auto read = read_input(c.path);
            const bool ok = c.message ? !read && read.error() == CommandError{"io", c.message}
                                      : read && read->bytes == "a;b\r\n" && read->file_name == "link.csv";
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // An alarm ends the child by signal, while a wrong result makes it exit with 1; the
        // message tells the two apart.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "still reading after a second" : "wrong answer");
    }
}

TEST(WriteAtomic, ReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string target = dir / "out.vcf";
    // Much longer than what replaces it. If the target were overwritten in place without being
    // cut, 13 new bytes would be followed by old ones.
    spit(target, std::string(100000, 'o'));
    ASSERT_TRUE(write_atomic(target, "BEGIN:VCARD\r\n"));
    EXPECT_EQ(slurp(target), "BEGIN:VCARD\r\n");
    ASSERT_TRUE(write_atomic(target, ""));
    EXPECT_EQ(slurp(target), "");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out.vcf"});
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::owner_write);
}

TEST(WriteAtomicMade, ThePiecesReplaceTheTargetAndAFailedMakerGivesItsError) {
    const CommandError unmade{"empty_result", "nothing to save"};
    struct Case {
        const char* what;
        std::string target;  // in the test folder
        std::vector<std::string> pieces;
        // Tells failure before the first piece from failure after some were already handed on; the
        // old target must survive both.
        bool make_fails;  // after handing on its pieces
        // For "io" the message stays empty here because the real one holds a random temporary
        // name; only its beginning is checked below.
        std::optional<CommandError> error;
        std::string content;  // of the target afterwards
    };
    // Empty pieces are harmless, and no piece at all saves an empty file. When the maker fails and
    // the folder is missing too, the maker's error is the one returned, so a failed creation must
    // not be reported ahead of it. Content is not compared for targets in the missing folder.
    const Case cases[] = {
        {"pieces",
         "out.vcf",
         {"BEGIN:", "", std::string(200000, 'v'), "END"},
         false,
         {},
         "BEGIN:" + std::string(200000, 'v') + "END"},
        {"no piece", "out.vcf", {}, false, {}, ""},
        {"fails before a piece", "out.vcf", {}, true, unmade, "old"},
        {"fails after pieces", "out.vcf", {"BEGIN:", "more"}, true, unmade, "old"},
        {"fails before a piece, no folder", "nope/out.vcf", {}, true, unmade, ""},
        {"no folder", "nope/out.vcf", {"x"}, false, CommandError{"io", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        spit(dir / "out.vcf", "old");
        const auto saved = write_atomic_made(dir / c.target,
                                             [&](const ByteSink& write) -> std::expected<void, CommandError> {
                                                 // The maker does not look at how the writing went.
                                                 // In the "no folder" case it returns success, and
                                                 // the save as a whole must still report the failure.
                                                 for (const std::string& piece : c.pieces) write(piece);
                                                 if (c.make_fails) return std::unexpected(unmade);
                                                 return {};
                                             });
        ASSERT_EQ(saved.has_value(), !c.error);
        if (c.error && c.error->code == "io") {
            EXPECT_EQ(saved.error().code, "io");
            EXPECT_TRUE(saved.error().message.starts_with("No such file or directory (os error 2) at path "))
                << saved.error().message;
        } else if (c.error) {
            EXPECT_EQ(saved.error(), *c.error);
        }
        if (c.target == "out.vcf") {
            EXPECT_EQ(slurp(dir / "out.vcf"), c.content);
        }
        // Holds for failed saves too: no temporary file stays behind and the missing folder is not
        // created.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"out.vcf"});
    }
}

TEST(WriteAtomic, BareFileNameSavesInTheWorkingDirectory) {
    TempDir dir;
    const fs::path before = fs::current_path();
    // A bare name has no folder part, so the temporary file has to go in the working directory.
    // That directory belongs to the whole process and is set back before the first assertion,
    // which could otherwise leave the test early with it changed.
    fs::current_path(dir.path);
    const auto saved = write_atomic("bare.csv", "a;b\r\n");
    fs::current_path(before);
    ASSERT_TRUE(saved);
    EXPECT_EQ(slurp(dir / "bare.csv"), "a;b\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"bare.csv"});
}

TEST(WriteAtomic, FailuresLeaveTheTargetAndNoTemporaryFile) {
    TempDir dir;
    // A missing folder fails at creation and names the temporary path.
    auto missing = write_atomic(dir / "nope/out.vcf", "x");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, "io");
    // The temporary name is random, so only its shape is matched: .tmp and six letters or digits,
    // in the target's own folder. A move within one folder stays on one file system, which rename
    // needs.
    const std::regex temp_path(R"(^No such file or directory \(os error 2\) at path ".*/nope/\.tmp[A-Za-z0-9]{6}"$)");
    EXPECT_TRUE(std::regex_match(missing.error().message, temp_path)) << missing.error().message;

    // A folder as target: the move fails, the folder stays, the temporary file goes.
    fs::create_directory(dir / "folder.vcf");
    // A file inside proves that the folder was neither emptied nor replaced.
    spit(dir / "folder.vcf/inside", "keep");
    auto onto_folder = write_atomic(dir / "folder.vcf", "x");
    ASSERT_FALSE(onto_folder);
    EXPECT_EQ(onto_folder.error().code, "io");
    // Only failures on the temporary file name a path; the failed move carries the bare system
    // message.
    EXPECT_EQ(onto_folder.error().message.find(" at path "), std::string::npos);
    EXPECT_EQ(slurp(dir / "folder.vcf/inside"), "keep");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"folder.vcf"});
}

TEST(WriteAtomic, AReplacedTargetKeepsItsModeAndANewOneFollowsTheUmask) {
    TempDir dir;
    struct Case {
        mode_t umask;
        mode_t old_mode;  // 0: no target yet
        mode_t saved_mode;
    };
    // An existing target keeps its permission bits whatever the umask: 0664 stays 0664 under 077.
    // Only the set-id bits go, so 06755 becomes 0755. A new file gets 0666 without the umask's
    // bits, so 027 leaves 0640.
    const Case cases[] = {
        {022, 0600, 0600}, {022, 0640, 0640}, {077, 0664, 0664}, {022, 06755, 0755},  // set-id bits dropped
        {022, 0, 0644},    {027, 0, 0640},    {077, 0, 0600},    {0, 0, 0666},
    };
    for (const Case& c : cases) {
        // The modes are printed in decimal, so 0600 shows up as 384 in a failure.
        SCOPED_TRACE(std::to_string(c.old_mode) + " under umask " + std::to_string(c.umask));
        const std::string target = dir / "mode.vcf";
        // Clears the previous round's file, so that a case with old mode 0 really starts without a
        // target. Removing a missing file is no error.
        fs::remove(target);
        if (c.old_mode != 0) {
            spit(target, "old");
            // Set by chmod, which the umask does not affect, so the starting mode is exact.
            ASSERT_EQ(::chmod(target.c_str(), c.old_mode), 0);
        }
        // The umask belongs to the whole process. It is put back right after the save, before an
        // assertion can leave the test.
        const mode_t before = ::umask(c.umask);
        const auto saved = write_atomic(target, "new");
        ::umask(before);
        ASSERT_TRUE(saved) << saved.error().message;
        struct stat status;
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        // The mask 07777 includes the set-id and sticky bits, so a set-id bit that was kept would
        // be noticed.
        EXPECT_EQ(status.st_mode & 07777, c.saved_mode);
        EXPECT_EQ(slurp(target), "new");
    }
}

TEST(WriteAtomic, AReplacedTargetKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
    TempDir dir;
    const std::string target = dir / "theirs.vcf";
    spit(target, "old");
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    // The temporary file is created by root, so without handing it over the moved file would
    // belong to root.
    ASSERT_TRUE(write_atomic(target, "new"));
    struct stat status;
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

TEST(WriteAtomic, AReadOnlyTargetIsKeptEvenForRoot) {
    TempDir dir;
    const std::string target = dir / "kept.vcf";
    const std::string old_content = "BEGIN:VCARD\r\nFN:Old\r\nEND:VCARD\r\n";
    // A move needs write permission on the folder, not on the file, and root passes permission
    // checks anyway. The system would therefore allow the replacement, and the refusal has to come
    // from looking at the target's mode. None of these modes has a write bit.
    for (const fs::perms mode : {fs::perms(0444), fs::perms(0400), fs::perms(0555)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        spit(target, old_content);
        fs::permissions(target, mode);
        const auto saved = write_atomic(target, "new");
        EXPECT_EQ(saved, std::unexpected(CommandError{"io", "Permission denied (os error 13)"}));
        EXPECT_EQ(slurp(target), old_content);
        EXPECT_EQ(fs::status(target).permissions(), mode);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"kept.vcf"});
        // Made writable again, or the next round's spit could not refill the file when the tests
        // run as an ordinary user.
        fs::permissions(target, fs::perms(0644));
    }
}

TEST(WriteAtomic, ATargetTheUserMayNotWriteIsKept) {
    // Another user's file in a folder open to all: the folder allows the
    // move, the file does not. Needs root to play the other user.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    TempDir dir;
    // The other user must be able to pass through the outer folder to reach the shared one.
    fs::permissions(dir.path, fs::perms(0755));
    const std::string shared = dir / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(0777));
    spit(shared + "/root.vcf", "root's");
    fs::permissions(shared + "/root.vcf", fs::perms(0644));
    spit(shared + "/open.vcf", "anyone's");
    fs::permissions(shared + "/open.vcf", fs::perms(0666));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: once the user id is given up, the process may no longer
        // change its group.
        const bool other_user = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        const auto refused = write_atomic(shared + "/root.vcf", "new");
        // The child cannot give a file to root, who owns open.vcf. Failing to keep the owner must
        // not make the save fail.
        const auto written = write_atomic(shared + "/open.vcf", "new");
        ::_exit(other_user && refused == std::unexpected(CommandError{"io", "Permission denied (os error 13)"}) &&
                        written
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(slurp(shared + "/root.vcf"), "root's");
    EXPECT_EQ(slurp(shared + "/open.vcf"), "new");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(shared)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"open.vcf", "root.vcf"}));
}

TEST(WriteAtomic, AWriteThatFailsMidwayKeepsTheOldTarget) {
    // A file-size limit makes the write fail even for root; run it in a child.
    TempDir dir;
    const std::string target = dir / "old.xlsx";
    spit(target, "old content");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process. Ignored, it lets the write return an error (27,
        // file too large, on Linux), which the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // About a million bytes against a limit of 4096, so the write can begin but not finish.
        // The limit holds only in the child, and the parent can still write its files.
        auto saved = write_atomic(target, std::string(1 << 20, 'n'));
        const bool ok = !saved && saved.error().code == "io" &&
                        saved.error().message.find("(os error 27) at path \"") != std::string::npos;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The failed write touched only the temporary file, and that is gone as well.
    EXPECT_EQ(slurp(target), "old content");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"old.xlsx"});
}

TEST(WriteAtomic, TemporaryNamesAvoidExistingFiles) {
    TempDir dir;
    // A name collision only moves on to the next attempt.
    for (int i = 0; i < 200; ++i)
        spit(dir / (".tmp" + std::string(6, static_cast<char>('a' + i % 26)) + std::to_string(i)), "");
    ASSERT_TRUE(write_atomic(dir / "t.csv", "ok"));
    EXPECT_EQ(slurp(dir / "t.csv"), "ok");
    // The 200 files made above, kept distinct by their number, and t.csv make 201. One more would
    // be a leftover temporary file, one fewer a lost file.
    EXPECT_EQ(dir.names().size(), 201u);
}

TEST(NulInPaths, FailsWithIoAndTouchesNoOtherFile) {
    // The system would stop reading the path at the NUL and use another file.
    using namespace std::string_literals;
    TempDir dir;
    spit(dir / "in.csv", "Name;Phone\r\n");
    spit(dir / "out", "keep");
    const std::string expected = "file name contained an unexpected NUL byte";

    // The s suffix keeps the NUL in the string; a plain literal would end there. Cut at the NUL,
    // both paths would name the existing in.csv and the read would wrongly succeed.
    for (const std::string& path : {dir / "in.csv" + "\0.vcf"s, dir / "in.csv\0"s}) {
        auto read = read_input(path);
        ASSERT_FALSE(read) << path;
        EXPECT_EQ(read.error(), (CommandError{"io", expected}));
    }
    // The NUL stands in the file name, in the folder part and at the very start. The first target,
    // cut short, would replace "out".
    for (const std::string& target : {dir / "out" + "\0.vcf"s, dir / "out\0/x.vcf"s, "\0.vcf"s}) {
        auto saved = write_atomic(target, "BEGIN:VCARD\r\n");
        ASSERT_FALSE(saved) << target;
        EXPECT_EQ(saved.error(), (CommandError{"io", expected}));
    }
    EXPECT_EQ(slurp(dir / "out"), "keep");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.csv", "out"}));
}

TEST(WriteAtomic, MessagesQuoteThePathAsAStringLiteral) {
    TempDir dir;
    struct Case {
        std::string folder;  // missing, so creation fails and names the path
        std::string quoted;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"q\"b\\s", R"(q\"b\\s)"},
        {"t\tn\nr\r", R"(t\tn\nr\r)"},
        {"esc\x1b"
         "del\x7f",
         R"(esc\u{1b}del\u{7f})"},
        {"nel\xc2\x85"
         "c1\xc2\x9f",
         R"(nel\u{85}c1\u{9f})"},
        {"Контакты\xc2\xa0ü", "Контакты\xc2\xa0ü"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        auto saved = write_atomic(dir / (c.folder + "/out.vcf"), "x");
        ASSERT_FALSE(saved);
        const std::string head = "No such file or directory (os error 2) at path \"" + dir.path.string() + "/" +
                                 c.quoted + "/.tmp";
        EXPECT_TRUE(saved.error().message.starts_with(head)) << saved.error().message;
        // Seven more characters follow: the six random ones and the closing quote. Any other
        // length would mean extra text or a different escape.
        EXPECT_EQ(saved.error().message.size(), head.size() + 7) << saved.error().message;
    }
}
