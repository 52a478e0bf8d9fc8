/*
 * Checks that a TaskPool overlaps its tasks on worker threads, runs everything queued before its
 * destructor returns, and that the shared accessor hands out one working pool. Tasks report back
 * through promises or an atomic counter, and waits on futures stop after ten seconds, so a stuck
 * task fails the test.
 */
#include "task_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>

using zelvo::TaskPool;

TEST(TaskPool, RunsTasksOnItsWorkersSideBySide) {
    TaskPool pool(2);
    // Each task waits for the other: both finish only when they overlap.
    std::latch both(2);
    std::promise<std::thread::id> first, second;
    auto a = first.get_future(), b = second.get_future();
    pool.post([&] {
        both.arrive_and_wait();
        first.set_value(std::this_thread::get_id());
    });
    pool.post([&] {
        both.arrive_and_wait();
        second.set_value(std::this_thread::get_id());
    });
    ASSERT_EQ(a.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_EQ(b.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(a.get(), std::this_thread::get_id());
    EXPECT_NE(b.get(), std::this_thread::get_id());
}

TEST(TaskPool, EndingRunsWhatIsQueued) {
    std::atomic<int> ran = 0;
    {
        TaskPool pool(1);
        for (int i = 0; i < 50; ++i) pool.post([&] { ++ran; });
    }
    // The pool's destructor has finished at the brace above, so the count is final; with one
    // worker most tasks were probably still queued.
    EXPECT_EQ(ran, 50);
}

TEST(TaskPool, TheSharedPoolIsOne) {
    EXPECT_EQ(&zelvo::shared_task_pool(), &zelvo::shared_task_pool());
    std::promise<void> done;
    zelvo::shared_task_pool().post([&] { done.set_value(); });
    EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}
