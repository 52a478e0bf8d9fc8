/*
 * Runs posted tasks on worker threads that share one queue, guarded by a mutex, and take tasks in
 * posting order. A condition variable wakes them when a task arrives or the pool stops.
 */
#include "task_pool.hpp"

#include <algorithm>

namespace zelvo {

TaskPool::TaskPool(std::size_t threads) {
    workers_.reserve(std::max<std::size_t>(threads, 1));
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) workers_.emplace_back([this] { work(); });
}

TaskPool::~TaskPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    workers_.clear();  // jthread joins
}

void TaskPool::post(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    ready_.notify_one();
}

void TaskPool::work() {
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Reached with tasks left even while stopping: the worker goes on, and ends only once
            // the queue is empty.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Run after the lock is released, so post and the other workers can go on meanwhile.
        task();
    }
}

TaskPool& shared_task_pool() {
    // A function-local static rather than a global: the workers start on the first task.
    static TaskPool pool(4);
    return pool;
}

}  // namespace zelvo
