// MainLoop: one thread, one loop. Each frame: poll SDL events, pump network I/O, drain the UI
// task queue, run the frame callbacks with the clock's delta, then render (headless: only on
// request). It knows nothing of nodes; the display framework plugs in through the hooks.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Lifetime.h"
#include "engine/core/UiTaskQueue.h"

#include <cstdint>
#include <functional>
#include <vector>

union SDL_Event;

namespace engine {

enum class RenderPolicy { EveryFrame, OnRequest };

class MainLoop {
public:
    using FrameCallback = std::function<void(Seconds delta)>;
    using CallbackId = std::uint64_t;

    MainLoop(Clock& clock, UiTaskQueue& tasks);
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // Called for each SDL event; returns whether it used the event.
    std::function<bool(const SDL_Event&)> onEvent;
    // Pumps network I/O without blocking (the HTTP client's transfers).
    std::function<void()> pumpNetwork;
    // After the frame callbacks, before rendering (removals queued during the frame).
    std::function<void()> onFrameEnd;
    // Draws and presents one frame.
    std::function<void()> render;
    // Mobile background/foreground notices, window minimise/restore on the desktop.
    std::function<void()> onBackground;
    std::function<void()> onForeground;

    // Callbacks run in the order added; one removed while running is skipped from then on.
    CallbackId addFrameCallback(FrameCallback callback);
    // Runs while `owner` lives and removes itself once it has gone (a node's per-frame work).
    CallbackId addFrameCallback(WeakLifetime owner, FrameCallback callback);
    void removeFrameCallback(CallbackId id);

    // Runs once, right after the current frame has been drawn (or skipped, when nothing is
    // drawn); a loop driven by step() alone runs it at the next step. For work that must not
    // delay the frame on its way (the start's first frame before the asset decode begins).
    void runAfterFrame(std::function<void()> callback);

    void setRenderPolicy(RenderPolicy policy) { _renderPolicy = policy; }
    void requestRender() { _renderRequested = true; }

    // One frame. Returns false once quit() has been called or the window was closed.
    bool runFrame();
    // Frames until quit; paces itself when the renderer does not wait for the display.
    void run();
    void quit() { _quitting = true; }
    [[nodiscard]] bool isQuitting() const { return _quitting; }
    [[nodiscard]] bool isInBackground() const { return _inBackground; }
    // What the platform's notices do (also callable by a shell or a test). In the background
    // nothing is drawn and frame callbacks (tweens, timers, figures) stand still; network I/O and
    // posted tasks still run, so replies sent on the way out arrive. Time spent away is not
    // handed to the first frame back.
    void enterBackground();
    void enterForeground();
    [[nodiscard]] std::uint64_t frameCount() const { return _frames; }

    // Runs the per-frame work (network, tasks, callbacks) without polling or rendering; the
    // UI driver uses it to step time deterministically.
    void step();

private:
    void pollEvents();
    void handleSystemEvent(const SDL_Event& event);
    void runAfterFrameCallbacks();
    void stepFrame();

    struct Entry {
        CallbackId id;
        FrameCallback callback;
    };
    Clock& _clock;
    UiTaskQueue& _tasks;
    std::vector<Entry> _callbacks;
    std::vector<std::function<void()>> _afterFrame;
    CallbackId _nextId = 1;
    Seconds _lastFrame{0.0};
    bool _started = false;
    bool _quitting = false;
    bool _inBackground = false;
    bool _renderRequested = false;
    RenderPolicy _renderPolicy = RenderPolicy::EveryFrame;
    std::uint64_t _frames = 0;
};

} // namespace engine
