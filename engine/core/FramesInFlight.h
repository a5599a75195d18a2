// FramesInFlight: keeps the GPU at most a few frames behind the CPU. A loop that presents
// without waiting (offscreen EGL, a driver without vsync) otherwise queues frames in the driver
// without bound, each holding its commands and buffers.
#pragma once

#include <cstdint>
#include <deque>

struct SDL_Renderer;

namespace engine {

class FramesInFlight {
public:
    static constexpr int MAX_FRAMES = 2;
    enum class Mode { None, Fences, Finish };

    // Reads what the renderer's GL context offers: fences (GLES 3, desktop GL 3.2), else a wait
    // for every frame; nothing for the software renderer. Call with the renderer's context current.
    explicit FramesInFlight(SDL_Renderer* renderer);
    ~FramesInFlight();
    FramesInFlight(const FramesInFlight&) = delete;
    FramesInFlight& operator=(const FramesInFlight&) = delete;

    // After a present: marks the frame, then waits until at most MAX_FRAMES are unfinished.
    void framePresented();
    [[nodiscard]] int inFlight() const { return static_cast<int>(_fences.size()); }
    [[nodiscard]] Mode mode() const { return _mode; }

private:
    using Sync = void*; // GLsync
    using FenceSyncFunction = Sync (*)(unsigned condition, unsigned flags);
    using ClientWaitSyncFunction = unsigned (*)(Sync sync, unsigned flags, std::uint64_t timeout);
    using DeleteSyncFunction = void (*)(Sync sync);
    using FinishFunction = void (*)();

    void waitForOldest();

    Mode _mode = Mode::None;
    FenceSyncFunction _fenceSync = nullptr;
    ClientWaitSyncFunction _clientWaitSync = nullptr;
    DeleteSyncFunction _deleteSync = nullptr;
    FinishFunction _finish = nullptr;
    std::deque<Sync> _fences;
};

} // namespace engine
