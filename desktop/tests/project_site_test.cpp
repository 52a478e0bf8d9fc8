// open_project_site through the dispatcher, with an opener in place of the
// browser.
#include "app_commands.hpp"

#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "command_calls.hpp"
#include "test_files.hpp"

using nlohmann::json;
using zelvo::TaskPool;
using zelvo::test::invoke;

namespace {

// Records each address it is asked to open and answers with `works`. The returned opener keeps a
// pointer to this object, so the object must outlive any ops built with it.
struct FakeBrowser {
    bool works = true;
    std::mutex mutex;
    std::vector<std::string> opened;

    zelvo::UriOpener opener() {
        return [this](const std::string& uri) {
            // The opener can run on pool threads, so additions to the list are made one at a time.
            const std::lock_guard lock(mutex);
            opened.push_back(uri);
            return works;
        };
    }
};

// A handler that is the shell script, started as a child with the address as $1.
zelvo::HandlerLauncher script_handler(std::string script) {
    // The script is captured by value: the launcher is stored in case tables and called long after
    // this function has returned.
    return [script](const std::string& uri) -> zelvo::LaunchedHandler {
        // With `sh -c`, the first word after the script becomes $0. The second "sh" fills that
        // place so that the address lands in $1.
        const char* argv[] = {"sh", "-c", script.c_str(), "sh", uri.c_str(), nullptr};
        pid_t child = 0;
        // posix_spawn returns an error number instead of setting errno. Anything but zero means no
        // child, reported by the default LaunchedHandler.
        if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return {};
        // Nothing waits for the child here; its pid goes to the caller, which can then watch how
        // it ends.
        return {true, child};
    };
}

}  // namespace

// Only a failure seen early counts as no browser. A handler that ends with success, still runs, or
// fails after two seconds has been given the address, so the answer is true.
TEST(OpenProjectSite, AHandlerThatFailsAtOnceIsNoBrowser) {
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        zelvo::HandlerLauncher launch;
        bool opened;
    };
    const Case cases[] = {
        {"fails at once", script_handler("exit 1"), false},
        {"is killed at once", script_handler("kill -9 $$"), false},
        {"ends with success", script_handler("exit 0"), true},
        {"still runs", script_handler("sleep 3"), true},
        {"fails late", script_handler("sleep 2; exit 1"), true},
        {"cannot start", [](const std::string&) { return zelvo::LaunchedHandler{}; }, false},
        {"shows no process",
         [](const std::string&) {
             // Started, but with pid 0 there is no process to watch, and that still counts as
             // opened.
             return zelvo::LaunchedHandler{true, 0};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(zelvo::open_and_watch("https://zelvo.example.org/", c.launch), c.opened);
        // Without this bound, a watcher that waited for "sleep 3" to end would still return true
        // and pass.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);  // a fraction of a second, not the handler's time
    }
}

// Follows one failure the whole way: exit status 1 makes open_and_watch return false, and the
// command turns that into a rejection whose value is null.
TEST(OpenProjectSite, AHandlerThatFailsAtOnceGivesTheRejection) {
    TaskPool pool(1);
    // The opener below captures this by reference, so it has to be declared before the ops and
    // live as long as they are used.
    const auto failing = script_handler("exit 1");
    const auto ops = zelvo::with_project_site(
        {}, [&]() -> TaskPool& { return pool; },
        [&](const std::string& uri) { return zelvo::open_and_watch(uri, failing); });
    const auto answer = invoke(ops, "open_project_site", json::object());
    EXPECT_FALSE(answer.resolved);
    EXPECT_TRUE(answer.value.is_null());
}

TEST(OpenProjectSite, TheDefaultHandlerIsWatchedToo) {
    // The desktop's handler for https is a script of the test's; GIO finds it
    // through the XDG folders, which nothing here has read yet.
    zelvo::test::TempDir dir;
    // The script appends its address to "opened" and exits with the number held in "status".
    // Rewriting that one file switches the same handler from failing to working.
    const std::string script = dir / "browser.sh";
    zelvo::test::spit(script,
                      "#!/bin/sh\necho \"$1\" >> '" + (dir / "opened") + "'\nexit $(cat '" + (dir / "status") + "')\n");
    ::chmod(script.c_str(), 0755);
    std::filesystem::create_directories(dir / "data/applications");
    std::filesystem::create_directories(dir / "config");
    zelvo::test::spit(dir / "data/applications/test-browser.desktop",
                      "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" + script +
                          " %u\nMimeType=x-scheme-handler/https;\n");
    zelvo::test::spit(dir / "config/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/https=test-browser.desktop\n");
    // The system-wide lists are replaced along with the user's own, so a browser installed on the
    // machine cannot be picked instead of the script.
    for (const auto& [name, folder] : {std::pair{"XDG_DATA_HOME", "data"},
                                       {"XDG_DATA_DIRS", "data"},
                                       {"XDG_CONFIG_HOME", "config"},
                                       {"XDG_CONFIG_DIRS", "config"}})
        ::setenv(name, (dir / folder).c_str(), 1);

    zelvo::test::spit(dir / "status", "1");
    EXPECT_FALSE(zelvo::open_with_default_handler("https://zelvo.example.org/"));
    zelvo::test::spit(dir / "status", "0");
    EXPECT_TRUE(zelvo::open_with_default_handler("https://zelvo.example.org/"));
    // Two lines, because the handler that exited with 1 had also been run and had written its
    // address first.
    EXPECT_EQ(zelvo::test::slurp(dir / "opened"), "https://zelvo.example.org/\nhttps://zelvo.example.org/\n");
}

TEST(OpenProjectSite, AnswersNullEitherWayAndIgnoresArguments) {
    TaskPool pool(2);
    FakeBrowser browser;
    const auto ops = zelvo::with_project_site(
        {}, [&]() -> TaskPool& { return pool; }, browser.opener());

    // An empty object, an object with unknown keys, a bare number and a raw body that is not JSON:
    // none may change the result or be refused.
    const zelvo::ipc::InvokeBody bodies[] = {json::object(), json{{"path", 3}, {"x", nullptr}}, json(17),
                                             zelvo::ipc::RawBody{"not json"}};
    for (const auto& body : bodies) {
        const auto answer = invoke(ops, "open_project_site", body);
        EXPECT_TRUE(answer.resolved);
        EXPECT_TRUE(answer.value.is_null());
    }
    // Four bodies give the same address four times, so it does not come from the arguments.
    EXPECT_EQ(browser.opened, std::vector<std::string>(4, "https://zelvo.example.org/"));

    // The opener reads this flag at each call, so changing it after the ops were built takes
    // effect.
    browser.works = false;
    const auto failed = invoke(ops, "open_project_site", json::object());
    EXPECT_FALSE(failed.resolved);
    EXPECT_TRUE(failed.value.is_null());  // no error record
}

TEST(OpenProjectSite, RunsOnTheFirstPoolUseAndOffTheCallingThread) {
    TaskPool pool(2);
    std::atomic<int> pool_asked = 0;
    std::thread::id opener_thread;
    const auto ops = zelvo::with_project_site(
        {},
        [&]() -> TaskPool& {
            ++pool_asked;
            return pool;
        },
        [&](const std::string&) {
            opener_thread = std::this_thread::get_id();
            return true;
        });
    // Building the ops must not ask for the pool; the first call does, which is why a function is
    // passed and not the pool itself.
    EXPECT_EQ(pool_asked, 0);
    EXPECT_TRUE(invoke(ops, "open_project_site", json::object()).resolved);
    EXPECT_EQ(pool_asked, 1);
    // The opener has finished by the time invoke returns its result, so the thread id can be read
    // here without a lock.
    EXPECT_NE(opener_thread, std::this_thread::get_id());
}

TEST(OpenProjectSite, TwoCallsRunSideBySideAndBothAnswer) {
    // Two workers are the least that works. With one, the second opening could not start while the
    // first waits for it.
    TaskPool pool(2);
    std::atomic<int> arrived = 0;
    // Each opening waits for the other: both succeed only when they overlap.
    const auto ops = zelvo::with_project_site(
        {}, [&]() -> TaskPool& { return pool; },
        [&](const std::string&) {
            ++arrived;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (arrived < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
            // Running into the deadline returns false, so calls made one after the other fail the
            // test after ten seconds instead of hanging it.
            return arrived >= 2;
        });
    // invoke hands back the finished answer, so each call needs a thread of its own to overlap
    // with the other.
    auto first = std::async(std::launch::async, [&] { return invoke(ops, "open_project_site", json::object()); });
    auto second = std::async(std::launch::async, [&] { return invoke(ops, "open_project_site", json::object()); });
    EXPECT_TRUE(first.get().resolved);
    EXPECT_TRUE(second.get().resolved);
}

TEST(OpenProjectSite, TheAppOpsServeEveryCommand) {
    const auto ops = zelvo::app_command_ops();
    // Tests that each operation is set, without calling any, so no file is touched and no browser
    // opens.
    EXPECT_TRUE(ops.inspect_file && ops.analyze_file && ops.convert_and_save && ops.save_template &&
                ops.open_project_site);
}
