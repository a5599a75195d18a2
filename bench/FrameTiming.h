// Frame timing shared by the benchmarks that draw through SDL: waiting for the GPU, the average
// cost of a frame after a warm-up and the full-screen blit the frames are compared with.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Pixels.h"

#include <cstdint>
#include <functional>
#include <random>

#include <SDL.h>

namespace bench {

// Waits for the GPU: a frame is only done when its pixels are.
inline void finish(SDL_Renderer* renderer) {
    std::uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
}

// The warm-up frames (text textures, shader compiles) are left out of the average.
inline double millisecondsPerFrame(const engine::RealClock& clock, int warmUpFrames, int frames,
                                   const std::function<void()>& frame) {
    for (int i = 0; i < warmUpFrames; ++i)
        frame();
    engine::Seconds start = clock.now();
    for (int i = 0; i < frames; ++i)
        frame();
    return (clock.now() - start).count() * 1000.0 / frames;
}

// The picture the reference blit copies: noise, so no GPU can shortcut it.
[[nodiscard]] inline engine::Pixels noisePicture(int width, int height) {
    engine::Pixels pixels{width, height,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    std::mt19937 random(2);
    for (auto& byte : pixels.rgba)
        byte = static_cast<std::uint8_t>(random());
    return pixels;
}

// The reference figure: one full-screen textured copy a frame, what any screen costs at least.
inline double millisecondsPerBlit(const engine::RealClock& clock, int warmUpFrames, int frames,
                                  SDL_Renderer* renderer, SDL_Texture* texture) {
    return millisecondsPerFrame(clock, warmUpFrames, frames, [&] {
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        finish(renderer);
    });
}

} // namespace bench
