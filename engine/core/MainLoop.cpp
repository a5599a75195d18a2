#include "engine/core/MainLoop.h"

#include <algorithm>

#include <SDL.h>

namespace engine {

MainLoop::MainLoop(Clock& clock, UiTaskQueue& tasks)
    : _clock(clock)
    , _tasks(tasks) {}

MainLoop::CallbackId MainLoop::addFrameCallback(FrameCallback callback) {
    CallbackId id = _nextId++;
    _callbacks.push_back({id, std::move(callback)});
    return id;
}

MainLoop::CallbackId MainLoop::addFrameCallback(WeakLifetime owner, FrameCallback callback) {
    CallbackId id = _nextId; // the id addFrameCallback() is about to hand out
    return addFrameCallback([this, id, owner, callback = std::move(callback)](Seconds delta) {
        if (!owner.isAlive()) {
            removeFrameCallback(id);
            return;
        }
        callback(delta);
    });
}

void MainLoop::removeFrameCallback(CallbackId id) {
    // Cleared rather than erased so that a callback may remove itself or another while running.
    for (auto& entry : _callbacks)
        if (entry.id == id)
            entry.callback = nullptr;
}

void MainLoop::runAfterFrame(std::function<void()> callback) {
    _afterFrame.push_back(std::move(callback));
}

void MainLoop::runAfterFrameCallbacks() {
    // Taken first: a callback may queue another, which waits for the next frame.
    std::vector<std::function<void()>> due;
    due.swap(_afterFrame);
    for (auto& callback : due)
        callback();
}

void MainLoop::step() {
    runAfterFrameCallbacks(); // a loop driven by step() draws nothing to wait for
    stepFrame();
}

void MainLoop::stepFrame() {
    if (_inBackground) {
        if (pumpNetwork)
            pumpNetwork();
        _tasks.drain();
        return;
    }
    Seconds now = _clock.now();
    Seconds delta = _started ? now - _lastFrame : Seconds{0.0};
    _started = true;
    _lastFrame = now;
    if (pumpNetwork)
        pumpNetwork();
    _tasks.drain();
    for (std::size_t i = 0; i < _callbacks.size(); ++i) {
        if (_callbacks[i].callback) {
            auto callback = _callbacks[i].callback; // may remove itself
            callback(delta);
        }
    }
    std::erase_if(_callbacks, [](const Entry& entry) { return !entry.callback; });
    if (onFrameEnd)
        onFrameEnd();
    ++_frames;
}

bool MainLoop::runFrame() {
    pollEvents();
    if (_quitting)
        return false;
    stepFrame();
    bool wantRender = _renderPolicy == RenderPolicy::EveryFrame ? !_inBackground : _renderRequested;
    if (wantRender && render)
        render();
    _renderRequested = false;
    runAfterFrameCallbacks();
    return !_quitting;
}

void MainLoop::run() {
    while (runFrame()) {
        // Vsync paces a visible window; a background or headless loop must not spin.
        if (_inBackground || _renderPolicy == RenderPolicy::OnRequest)
            SDL_Delay(16);
    }
}

void MainLoop::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleSystemEvent(event);
        if (onEvent)
            onEvent(event);
    }
}

void MainLoop::enterBackground() {
    if (_inBackground)
        return;
    _inBackground = true;
    if (onBackground)
        onBackground();
}

void MainLoop::enterForeground() {
    if (!_inBackground)
        return;
    _inBackground = false;
    _started = false; // the next frame starts afresh rather than replaying the time away
    if (onForeground)
        onForeground();
}

void MainLoop::handleSystemEvent(const SDL_Event& event) {
    auto goBackground = [this] {
        enterBackground();
    };
    auto goForeground = [this] {
        enterForeground();
    };
    switch (event.type) {
    case SDL_QUIT:
        _quitting = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        goBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        goForeground();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
            goBackground();
        else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
            goForeground();
        break;
    default:
        break;
    }
}

} // namespace engine
