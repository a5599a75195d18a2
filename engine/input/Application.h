// Application: the running display framework. Owns the video output, the stage fitted to the
// device, the renderer, touch routing and the main loop; the caller's root node sits on the stage.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Result.h"
#include "engine/core/StageLayout.h"
#include "engine/core/UiTaskQueue.h"
#include "engine/core/Video.h"
#include "engine/display/Renderer.h"
#include "engine/display/Stage.h"
#include "engine/input/InputEvent.h"
#include "engine/input/TouchRouter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct ApplicationOptions {
    DeviceProfile profile = defaultDeviceProfile();
    VideoMode mode = VideoMode::Window;
    // Null: a RealClock owned by the application. Tests pass a ManualClock.
    Clock* clock = nullptr;
    std::string title = "ov-grammar";
};

class Application {
public:
    [[nodiscard]] static Result<std::unique_ptr<Application>> create(const ApplicationOptions& options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    [[nodiscard]] Stage& stage() { return *_stage; }
    [[nodiscard]] const StageLayout& layout() const { return _layout; }
    // The layout in the desktop window's points (mouse, text-input area); headless: layout().
    [[nodiscard]] StageLayout inputLayout() const;
    [[nodiscard]] Renderer& renderer() { return *_renderer; }
    [[nodiscard]] MainLoop& loop() { return *_loop; }
    [[nodiscard]] UiTaskQueue& tasks() { return _tasks; }
    [[nodiscard]] Clock& clock() { return *_clock; }
    [[nodiscard]] TouchRouter& touches() { return *_touches; }
    // Tweens, timelines and delayed calls, advanced once per frame by the clock's delta.
    [[nodiscard]] Animator& animator() { return _animator; }
    [[nodiscard]] Video& video() { return *_video; }
    [[nodiscard]] bool isHeadless() const { return _video->isHeadless(); }

    // Puts the root node on the stage (replacing an earlier one) and returns it.
    Node& setRoot(std::unique_ptr<Node> root);
    [[nodiscard]] Node* root() const { return _root; }

    // Going to the background (mobile) or minimised (desktop), and back; touches in progress are
    // cancelled first. Set by the application.
    std::function<void()> onBackground;
    std::function<void()> onForeground;

    // Routes one input event as if it came from SDL: touches, wheel, keys and typed text.
    void handleInput(const InputEvent& input);
    // Keys and typed text go to this node (a text input); null for none. Starts the IME. The
    // node losing the focus hears FOCUS_OUT and the one gaining it FOCUS_IN.
    void setTextFocus(Node* node);
    [[nodiscard]] Node* textFocus() const;
    // Where the text being typed sits (stage coordinates), so the input method's window does not cover it.
    void setTextInputArea(const Rect& area);

    // Frames until quit() or the window closes. Headless runs render only when asked.
    void run() { _loop->run(); }
    void quit() { _loop->quit(); }
    // Draws the current stage offscreen and reads it back (straight alpha RGBA).
    [[nodiscard]] Result<Pixels> screenshot();
    [[nodiscard]] Status saveScreenshot(const std::string& path);

private:
    Application() = default;
    void renderFrame();

    std::unique_ptr<Video> _video;
    std::unique_ptr<RealClock> _ownClock;
    Clock* _clock = nullptr;
    UiTaskQueue _tasks;
    Animator _animator;
    StageLayout _layout;
    std::unique_ptr<Stage> _stage;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<TouchRouter> _touches;
    std::unique_ptr<MainLoop> _loop;
    Node* _root = nullptr;
    Node* _focus = nullptr;
    WeakLifetime _focusAlive;
    std::uint64_t _focusChanges = 0;
};

} // namespace engine
