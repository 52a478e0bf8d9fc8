// A few worker threads that run posted tasks: the asynchronous task run time
// of the host's own commands and open_project_site.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zelvo {

class TaskPool {
public:
    explicit TaskPool(std::size_t threads);
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;
    // Runs what is still queued, then joins the workers.
    ~TaskPool();

    // Returns at once; the task runs on a worker, beside any running one.
    // Tasks answer their own failures and must not throw.
    void post(std::function<void()> task);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::jthread> workers_;
};

// The process's one pool, started on first use.
TaskPool& shared_task_pool();

}  // namespace zelvo
