// UiTaskQueue: the one way results reach the UI thread. Helper threads post; the main loop
// drains once per frame, in posting order.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class UiTaskQueue {
public:
    using Task = std::function<void()>;

    // Captures the calling thread as the UI thread.
    UiTaskQueue();

    // Safe from any thread. The task runs on the UI thread at the next drain(), never inside post().
    void post(Task task);

    // Runs every task posted before this call; tasks posted while draining run at the next drain.
    // Returns the number of tasks run.
    std::size_t drain();

    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] bool isUiThread() const { return std::this_thread::get_id() == _uiThread; }

private:
    mutable std::mutex _mutex;
    std::vector<Task> _tasks;
    std::thread::id _uiThread;
};

} // namespace engine
