/*
 * Opens a headless Video with each render backend and checks how many presented frames may remain
 * unfinished. The GPU backend limits them with fences, while the software backend runs without a
 * limiter and its count stays 0.
 */
#include "engine/core/FramesInFlight.h"

#include "engine/core/Video.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. A failed
// open therefore returns null, and callers must assert on the pointer before using it.
std::unique_ptr<Video> openHeadless(RenderBackend backend) {
    auto opened = Video::open({{"test", 256, 256}, VideoMode::Headless, "test", backend});
    EXPECT_TRUE(opened) << opened.error().message;
    return opened ? std::move(*opened) : nullptr;
}

TEST(FramesInFlight, PresentsWithoutWaitingKeepAtMostTwoFramesUnfinished) {
    // Headless EGL never waits for a display: without fences every frame would stay queued.
    auto video = openHeadless(RenderBackend::Gpu);
    ASSERT_TRUE(video);
    ASSERT_EQ(video->framesInFlight().mode(), FramesInFlight::Mode::Fences);
    SDL_Renderer* renderer = video->renderer();
    for (int frame = 0; frame < 40; ++frame) {
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(frame * 6), 0, 0, 255);
        SDL_RenderClear(renderer);
        // Fifty large overlapping fills give each frame real work, so frames can pile up if
        // present() does not hold them back.
        for (int i = 0; i < 50; ++i) {
            SDL_Rect r{i, i, 200, 200};
            SDL_RenderFillRect(renderer, &r);
        }
        video->present();
        EXPECT_LE(video->framesInFlight().inFlight(), FramesInFlight::MAX_FRAMES);
    }
    EXPECT_GT(video->framesInFlight().inFlight(), 0); // the last frames are still being waited for
}

TEST(FramesInFlight, SoftwareRendererNeedsNoLimit) {
    auto video = openHeadless(RenderBackend::Software);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->framesInFlight().mode(), FramesInFlight::Mode::None);
    video->present();
    EXPECT_EQ(video->framesInFlight().inFlight(), 0);
}

} // namespace
} // namespace engine
