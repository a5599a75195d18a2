// parallelFor: the worker pool of the build-time generators (pictures, figures, sounds).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace art {

// Runs fn(0) .. fn(count - 1) on up to `jobs` threads; fn must be safe to run concurrently.
template <typename F>
void parallelFor(std::size_t count, unsigned jobs, F&& fn) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    unsigned n = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(count)));
    for (unsigned t = 0; t < n; ++t) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) {
                fn(i);
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
}

} // namespace art
