// open_project_site through the dispatcher, with an opener in place of the
// browser.
#include "app_commands.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <mutex>

#include "command_calls.hpp"

using nlohmann::json;
using zelvo::TaskPool;
using zelvo::test::invoke;

namespace {

struct FakeBrowser {
    bool works = true;
    std::mutex mutex;
    std::vector<std::string> opened;

    zelvo::UriOpener opener() {
        return [this](const std::string& uri) {
            const std::lock_guard lock(mutex);
            opened.push_back(uri);
            return works;
        };
    }
};

}  // namespace

TEST(OpenProjectSite, AnswersNullEitherWayAndIgnoresArguments) {
    TaskPool pool(2);
    FakeBrowser browser;
    const auto ops = zelvo::with_project_site({}, [&]() -> TaskPool& { return pool; }, browser.opener());

    const zelvo::ipc::InvokeBody bodies[] = {json::object(), json{{"path", 3}, {"x", nullptr}}, json(17),
                                             zelvo::ipc::RawBody{"not json"}};
    for (const auto& body : bodies) {
        const auto answer = invoke(ops, "open_project_site", body);
        EXPECT_TRUE(answer.resolved);
        EXPECT_TRUE(answer.value.is_null());
    }
    EXPECT_EQ(browser.opened, std::vector<std::string>(4, "https://zelvo.example.org/"));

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
        {}, [&]() -> TaskPool& { ++pool_asked; return pool; },
        [&](const std::string&) {
            opener_thread = std::this_thread::get_id();
            return true;
        });
    EXPECT_EQ(pool_asked, 0);
    EXPECT_TRUE(invoke(ops, "open_project_site", json::object()).resolved);
    EXPECT_EQ(pool_asked, 1);
    EXPECT_NE(opener_thread, std::this_thread::get_id());
}

TEST(OpenProjectSite, TwoCallsRunSideBySideAndBothAnswer) {
    TaskPool pool(2);
    std::atomic<int> arrived = 0;
    // Each opening waits for the other: both succeed only when they overlap.
    const auto ops = zelvo::with_project_site({}, [&]() -> TaskPool& { return pool; }, [&](const std::string&) {
        ++arrived;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (arrived < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        return arrived >= 2;
    });
    auto first = std::async(std::launch::async, [&] { return invoke(ops, "open_project_site", json::object()); });
    auto second = std::async(std::launch::async, [&] { return invoke(ops, "open_project_site", json::object()); });
    EXPECT_TRUE(first.get().resolved);
    EXPECT_TRUE(second.get().resolved);
}

TEST(OpenProjectSite, TheAppOpsServeEveryCommand) {
    const auto ops = zelvo::app_command_ops();
    EXPECT_TRUE(ops.inspect_file && ops.analyze_file && ops.convert_and_save && ops.save_template &&
                ops.open_project_site);
}
