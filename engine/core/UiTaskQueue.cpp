/*
 * Passes tasks between threads through one vector guarded by a mutex.
 */
#include "engine/core/UiTaskQueue.h"

namespace engine {

UiTaskQueue::UiTaskQueue()
    : _uiThread(std::this_thread::get_id()) {}

void UiTaskQueue::post(Task task) {
    std::lock_guard lock(_mutex);
    _tasks.push_back(std::move(task));
}

std::size_t UiTaskQueue::drain() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(_mutex);
        // Taking the whole batch lets tasks run unlocked, so a task can itself call post() without
        // deadlock.
        batch.swap(_tasks);
    }
    for (auto& task : batch)
        task();
    return batch.size();
}

bool UiTaskQueue::isEmpty() const {
    std::lock_guard lock(_mutex);
    return _tasks.empty();
}

} // namespace engine
