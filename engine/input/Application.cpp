/*
 * Ties the window, clock, stage, renderer, touch router and main loop together. Events from the
 * loop are translated into stage coordinates and passed to the touch router, the stage or the node
 * with the text focus; each frame then advances the animator, applies queued removals and draws.
 * Screenshots draw the same stage offscreen. The text focus is a raw pointer paired with a
 * lifetime token, so it is read through textFocus().
 */
#include "engine/input/Application.h"

#include "engine/display/PngFile.h"
#include "engine/input/SdlInput.h"
#include "engine/text/Fonts.h"

#include <SDL.h>

namespace engine {

// The order matters: the stage takes its size from the layout, which needs the open video, and the
// renderer, touch router and loop are built on the parts before them. If the video fails to open,
// its error is returned and the half-built object is discarded.
Result<std::unique_ptr<Application>> Application::create(const ApplicationOptions& options) {
    std::unique_ptr<Application> app(new Application());
    auto video = Video::open({options.profile, options.mode, options.title});
    if (!video)
        return video.error();
    app->_video = std::move(*video);
    // A clock passed in is only borrowed and must outlive the application; otherwise the
    // application owns a real one.
    if (options.clock) {
        app->_clock = options.clock;
    } else {
        app->_ownClock = std::make_unique<RealClock>();
        app->_clock = app->_ownClock.get();
    }
    app->_layout = fitStage(app->_video->screenWidth(), app->_video->screenHeight());
    app->_stage = std::make_unique<Stage>(static_cast<float>(app->_layout.width),
                                          static_cast<float>(app->_layout.exactHeight));
    app->_renderer = std::make_unique<Renderer>(app->_video->renderer());
    app->_touches = std::make_unique<TouchRouter>(*app->_stage);
    app->_loop = std::make_unique<MainLoop>(*app->_clock, app->_tasks);

    // The callbacks hold this plain pointer. It stays good when the unique_ptr is returned,
    // because the object itself does not move.
    Application* self = app.get();
    app->_loop->onEvent = [self](const SDL_Event& event) {
        // The layout is worked out for each event, so a resized window maps positions correctly at
        // once. Events that are not input return false to the loop.
        auto input = translateSdlEvent(event, self->inputLayout());
        if (!input)
            return false;
        self->handleInput(*input);
        return true;
    };
    app->_loop->onBackground = [self] {
        self->_touches->cancel();
        if (self->onBackground)
            self->onBackground();
    };
    app->_loop->onForeground = [self] {
        if (self->onForeground)
            self->onForeground();
    };
    app->_loop->render = [self] {
        self->renderFrame();
    };
    app->_loop->setRenderPolicy(app->isHeadless() ? RenderPolicy::OnRequest : RenderPolicy::EveryFrame);
    app->_loop->addFrameCallback([self](Seconds delta) { self->_animator.advance(delta); });
    // Removals queued during the frame's callbacks are applied before drawing.
    app->_loop->onFrameEnd = [self] {
        self->_stage->flushPendingRemovals();
        // A screen's labels use a handful of sizes; the rest would stay open for the session.
        constexpr std::size_t FONT_SIZES_KEPT = 12;
        Fonts::closeUnused(FONT_SIZES_KEPT);
    };
    return app;
}

Application::~Application() {
    // The tree goes before the renderer and the window whose textures it holds.
    _stage.reset();
}

Node& Application::setRoot(std::unique_ptr<Node> root) {
    if (_root)
        (void)_stage->removeChild(*_root);
    _root = &_stage->addChild(std::move(root));
    return *_root;
}

// Pointer and wheel input goes to the touch router. With a text focus, keys other than Back go to
// that node, Enter included; without one, Enter becomes CONFIRM_KEY on the stage and other keys,
// typed text and compositions are dropped.
void Application::handleInput(const InputEvent& input) {
    std::visit(
        [this](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, PointerDown>) {
                _touches->touchDown(e.position);
            } else if constexpr (std::is_same_v<T, PointerMove>) {
                _touches->touchMove(e.position);
            } else if constexpr (std::is_same_v<T, PointerUp>) {
                _touches->touchUp(e.position);
            } else if constexpr (std::is_same_v<T, Wheel>) {
                _touches->wheel(e.position, e.deltaY);
            } else if constexpr (std::is_same_v<T, KeyPress>) {
                // Back belongs to the screens (their back-key hooks), whatever has the focus.
                if (e.key == Key::Back)
                    _stage->dispatchEvent(Event{BACK_KEY, {}, Bubbles::No});
                else if (Node* focus = textFocus())
                    focus->dispatchEvent(Event{KEY_DOWN, KeyEvent{e.key}, Bubbles::No});
                else if (e.key == Key::Enter)
                    _stage->dispatchEvent(Event{CONFIRM_KEY, {}, Bubbles::No});
            } else if constexpr (std::is_same_v<T, TextTyped>) {
                if (Node* focus = textFocus())
                    focus->dispatchEvent(Event{TEXT_INPUT, TextEvent{e.text}, Bubbles::No});
            } else if constexpr (std::is_same_v<T, TextComposing>) {
                if (Node* focus = textFocus())
                    focus->dispatchEvent(Event{TEXT_EDITING, TextEvent{e.text}, Bubbles::No});
            }
        },
        input);
    // Listeners may have queued removals; they are applied only after the dispatch has finished.
    _stage->flushPendingRemovals();
}

void Application::setTextFocus(Node* node) {
    Node* old = textFocus();
    // Clearing an already empty focus does not return here, so text input is still stopped.
    if (node && node == old)
        return;
    // Numbers this change so that a nested call can be noticed: if this one is 5 and a FOCUS_OUT
    // listener sets the focus again, the counter reads 6 and the outer call gives up.
    std::uint64_t change = ++_focusChanges;
    // Taken before any listener runs, since a FOCUS_OUT listener may destroy the node about to
    // gain the focus.
    WeakLifetime nodeAlive = node ? node->lifetime().weak() : WeakLifetime{};
    if (old) {
        // Cleared before the event, so the listener sees no focus and a nested call does not send
        // FOCUS_OUT to the old node again.
        _focus = nullptr;
        _focusAlive = {};
        old->dispatchEvent(Event{FOCUS_OUT, {}, Bubbles::No});
        // The loser's listener moved the focus itself: that choice stands.
        if (change != _focusChanges)
            return;
    }
    if (node && !nodeAlive.isAlive())
        node = nullptr;
    _focus = node;
    _focusAlive = nodeAlive;
    if (!node) {
        SDL_StopTextInput();
        return;
    }
    SDL_StartTextInput();
    // Sent last, when the focus is already recorded, so a listener may move it on.
    node->dispatchEvent(Event{FOCUS_IN, {}, Bubbles::No});
}

void Application::setTextInputArea(const Rect& area) {
    const StageLayout window = inputLayout();
    // Both corners are converted, so the size is scaled along with the position.
    Vec2 topLeft = window.toDevice({area.x, area.y});
    Vec2 bottomRight = window.toDevice({area.right(), area.bottom()});
    SDL_Rect rect{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                  static_cast<int>(bottomRight.x - topLeft.x), static_cast<int>(bottomRight.y - topLeft.y)};
    SDL_SetTextInputRect(&rect);
}

// A destroyed node reads as no focus; the stale pointer is never followed.
Node* Application::textFocus() const {
    return _focusAlive.isAlive() ? _focus : nullptr;
}

// Uses the window size where renderFrame() uses the drawable size: on high-density displays events
// may come in window units, fewer than the pixels drawn.
StageLayout Application::inputLayout() const {
    if (isHeadless())
        return _layout;
    const auto [width, height] = _video->windowSize();
    return fitToWindow(_layout, width, height);
}

void Application::renderFrame() {
    if (isHeadless()) {
        _renderer->renderStage(*_stage, _layout);
    } else {
        const auto [width, height] = _video->drawableSize();
        _renderer->renderStage(*_stage, fitToWindow(_layout, width, height));
    }
    _video->present();
}

Result<Pixels> Application::screenshot() {
    // Nodes removed since the last frame must not show in the picture.
    _stage->flushPendingRemovals();
    return _renderer->captureStage(*_stage, _layout);
}

Status Application::saveScreenshot(const std::string& path) {
    _stage->flushPendingRemovals();
    auto target = _renderer->renderStageOffscreen(*_stage, _layout);
    if (!target)
        return target.error();
    // Read back and encoded a band at a time: a whole tablet screen read back is 12 MiB, and the
    // driver's own copy of it as much again.
    constexpr int BAND_ROWS = 64;
    // The reference relies on `target`, which holds the texture until writePng() has returned.
    const Texture& picture = **target;
    return writePng(
        picture.pixelWidth(), picture.pixelHeight(), BAND_ROWS,
        [&](int firstRow, int rowCount, std::uint8_t* rgba) {
            return _renderer->readRows(picture, firstRow, rowCount, rgba);
        },
        path);
}

} // namespace engine
