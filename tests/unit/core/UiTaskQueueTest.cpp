/*
 * Checks that posted tasks wait for drain() and run in posting order, and that posts made from
 * several threads at once all arrive.
 */
#include "engine/core/UiTaskQueue.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

TEST(UiTaskQueue, TasksRunInPostingOrderOnlyAtDrain) {
    engine::UiTaskQueue queue;
    std::vector<int> order;
    queue.post([&] { order.push_back(1); });
    queue.post([&] {
        order.push_back(2);
        queue.post([&] { order.push_back(4); }); // posted while draining: next drain
    });
    queue.post([&] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    // drain() returns how many tasks it ran; the one posted meanwhile is not counted.
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    queue.drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(UiTaskQueue, PostsFromHelperThreadsAllArrive) {
    engine::UiTaskQueue queue;
    // A plain int is enough: the helper threads only post, and all 4 * 250 increments run on this
    // thread inside drain(), after the joins.
    int count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                queue.post([&] { ++count; });
        });
    for (auto& t : threads)
        t.join();
    queue.drain();
    EXPECT_EQ(count, 1000);
    EXPECT_TRUE(queue.isUiThread());
}
