// Video: the SDL window and its GL renderer, on screen or headless (SDL's offscreen driver with
// EGL, the same GL code path a device uses). The software renderer is only a fallback.
#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/FramesInFlight.h"
#include "engine/core/Result.h"

#include <memory>
#include <string>
#include <utility>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

enum class VideoMode { Window, Headless };
// Gpu falls back to the software renderer by itself where GL is missing; Software asks for the
// fallback directly (tests of the fallback's drawing).
enum class RenderBackend { Gpu, Software };

struct VideoOptions {
    // A profile of size 0 x 0 takes the device's whole screen.
    DeviceProfile profile = defaultDeviceProfile();
    VideoMode mode = VideoMode::Window;
    std::string title = "ov-grammar";
    RenderBackend backend = RenderBackend::Gpu;
};

class Video {
public:
    [[nodiscard]] static Result<std::unique_ptr<Video>> open(const VideoOptions& options);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    [[nodiscard]] SDL_Window* window() const { return _window; }
    [[nodiscard]] SDL_Renderer* renderer() const { return _renderer; }
    [[nodiscard]] bool isHeadless() const { return _mode == VideoMode::Headless; }
    // "opengles2", "opengl" or "software".
    [[nodiscard]] const std::string& rendererName() const { return _rendererName; }
    // The device screen in pixels; on the desktop the window shows it scaled to fit the monitor.
    [[nodiscard]] int screenWidth() const { return _profile.width; }
    [[nodiscard]] int screenHeight() const { return _profile.height; }
    [[nodiscard]] const DeviceProfile& profile() const { return _profile; }
    // The desktop window's drawing surface in pixels and its size in points (the mouse's units);
    // they differ by the monitor's device-pixel scale. Headless: the device screen for both.
    [[nodiscard]] std::pair<int, int> drawableSize() const;
    [[nodiscard]] std::pair<int, int> windowSize() const;

    // Shows the frame drawn into the window, then waits while the GPU is more than
    // FramesInFlight::MAX_FRAMES behind.
    void present();
    [[nodiscard]] const FramesInFlight& framesInFlight() const { return *_framesInFlight; }

private:
    Video() = default;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    VideoMode _mode = VideoMode::Window;
    DeviceProfile _profile;
    std::string _rendererName;
    std::unique_ptr<FramesInFlight> _framesInFlight;
};

} // namespace engine
