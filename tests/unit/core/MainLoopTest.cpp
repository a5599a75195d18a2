/*
 * Drives a MainLoop by hand on a ManualClock, so frame deltas are exact, and records the order in
 * which its parts run. step() pumps the network, runs posted tasks and then calls the frame
 * callbacks with the time since the previous step. runFrame() adds drawing and, after it, the work
 * queued with runAfterFrame().
 */
#include "engine/core/MainLoop.h"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The loop is built from the clock and the queue, so both must be declared before it: members are
// constructed in this order and destroyed in reverse.
struct MainLoopTest : ::testing::Test {
    ManualClock clock;
    UiTaskQueue tasks;
    MainLoop loop{clock, tasks};
};

TEST_F(MainLoopTest, FrameRunsNetworkThenTasksThenCallbacksWithTheClockDelta) {
    std::string order;
    std::vector<double> deltas;
    loop.pumpNetwork = [&] {
        order += "n";
    };
    loop.addFrameCallback([&](Seconds delta) {
        order += "c";
        deltas.push_back(delta.count());
    });
    tasks.post([&] { order += "t"; });
    loop.step();
    clock.advance(Seconds{0.25});
    loop.step();
    // The first step gives "ntc"; the second has no task left to run and adds only "nc".
    EXPECT_EQ(order, "ntcnc");
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_DOUBLE_EQ(deltas[0], 0.0); // the first frame has no past
    EXPECT_DOUBLE_EQ(deltas[1], 0.25);
}

TEST_F(MainLoopTest, CallbackMayRemoveItselfAndOthersWhileRunning) {
    int first = 0, second = 0;
    // Both ids are captured by reference because they get their values only after the first
    // callback has been created. The second callback is removed before its turn in the first step,
    // so it never runs.
    MainLoop::CallbackId secondId = 0;
    MainLoop::CallbackId firstId = loop.addFrameCallback([&](Seconds) {
        ++first;
        loop.removeFrameCallback(firstId);
        loop.removeFrameCallback(secondId);
    });
    secondId = loop.addFrameCallback([&](Seconds) { ++second; });
    loop.step();
    loop.step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(MainLoopTest, OwnedCallbackStopsAndLeavesWhenItsOwnerDies) {
    auto owner = std::make_unique<Lifetime>();
    int calls = 0;
    loop.addFrameCallback(owner->weak(), [&](Seconds) { ++calls; });
    int others = 0;
    loop.addFrameCallback([&](Seconds) { ++others; });
    loop.step();
    owner.reset();
    loop.step();
    loop.step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(others, 3);
}

TEST_F(MainLoopTest, AfterFrameWorkWaitsForTheFrameToBeDrawn) {
    std::vector<std::string> order;
    loop.render = [&] {
        order.push_back("render");
    };
    loop.runAfterFrame([&] {
        order.push_back("after");
        // Work queued from inside after-frame work waits for the next frame, which is why the
        // first runFrame() ends at "after".
        loop.runAfterFrame([&] { order.push_back("after next"); });
    });
    tasks.post([&] { order.push_back("task"); });
    loop.runFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"task", "render", "after"}));
    loop.runFrame();
    EXPECT_EQ(order.back(), "after next");

    // Stepped without runFrame (the UI driver), it runs at the next step.
    order.clear();
    loop.runAfterFrame([&] { order.push_back("after"); });
    tasks.post([&] { order.push_back("task"); });
    loop.step();
    EXPECT_EQ(order, (std::vector<std::string>{"after", "task"}));
}

TEST_F(MainLoopTest, RendersOnRequestOnlyWhenSoConfigured) {
    int renders = 0;
    loop.render = [&] {
        ++renders;
    };
    loop.setRenderPolicy(RenderPolicy::OnRequest);
    loop.runFrame();
    // One request pays for one drawing: of the three frames, only the one right after this call
    // renders.
    loop.requestRender();
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(renders, 1);
    loop.quit();
    EXPECT_FALSE(loop.runFrame());
}

TEST_F(MainLoopTest, BackgroundStopsFrameWorkButNotNetworkAndSkipsTheTimeAway) {
    int pumps = 0, tasksRun = 0, renders = 0, backgrounds = 0;
    std::vector<double> deltas;
    loop.pumpNetwork = [&] {
        ++pumps;
    };
    loop.render = [&] {
        ++renders;
    };
    loop.onBackground = [&] {
        ++backgrounds;
    };
    loop.addFrameCallback([&](Seconds delta) { deltas.push_back(delta.count()); });
    loop.step();
    clock.advance(Seconds{0.1});
    // The 0.1 s that passed before this call is dropped too: no callback ever receives it.
    loop.enterBackground();
    loop.enterBackground(); // a repeated notice changes nothing
    tasks.post([&] { ++tasksRun; });
    clock.advance(Seconds{30.0});
    loop.runFrame();
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(renders, 0);
    // Posted tasks still run in the background; only frame callbacks and drawing stop. The two
    // pumps are the first step and this frame.
    EXPECT_EQ(tasksRun, 1);
    EXPECT_EQ(pumps, 2);
    EXPECT_EQ(deltas.size(), 1u);

    loop.enterForeground();
    // The first step after the return starts timing afresh with a delta of 0, like the very first
    // frame.
    loop.step();
    clock.advance(Seconds{0.02});
    loop.step();
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_DOUBLE_EQ(deltas[1], 0.0); // not the 30 s spent away
    EXPECT_NEAR(deltas[2], 0.02, 1e-9);
}

} // namespace
} // namespace engine
