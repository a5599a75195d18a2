/*
 * Runs an Application without a visible window and checks its main loop, window and key events,
 * timed calls and text focus. Most events go through SDL's own queue: a test pushes them, and the
 * next runFrame() picks them up and turns them into callbacks or node events. Time comes from a
 * clock the test moves by hand before it steps the loop. Listeners must therefore be in place
 * before the frame that handles the event, and the clock must be advanced before the step that
 * should notice it.
 */
#include "engine/input/Application.h"

#include "engine/display/Image.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// SDL events pushed into the real queue, handled by the real main loop.
struct ApplicationTest : ::testing::Test {
    void SetUp() override {
        auto created = Application::create({*findDeviceProfile("small"), VideoMode::Headless, &clock});
        ASSERT_TRUE(created) << created.error().message;
        app = std::move(*created);
        // Drops events that start-up or an earlier test left in SDL's process-wide queue, so that
        // a frame sees what the test itself pushed. This comes after create(), which can queue
        // window events of its own.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // SDL_PushEvent copies the event, so the address of a by-value parameter is enough. It returns
    // 1 when the event was queued, 0 when a filter dropped it and a negative number on error.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    static SDL_Event windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    }
    // Declared before app, and so destroyed after it, because the application was given this
    // clock's address.
    ManualClock clock;
    std::unique_ptr<Application> app;
};

TEST_F(ApplicationTest, HeadlessRunsDrawOnlyWhenAsked) {
    int renders = 0;
    auto render = app->loop().render;
    // The wrapper counts and then calls the saved original, so a requested frame still draws for
    // real.
    app->loop().render = [&] {
        ++renders;
        render();
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(app->loop().runFrame());
    EXPECT_EQ(renders, 0);
    app->loop().requestRender();
    EXPECT_TRUE(app->loop().runFrame());
    // The frame before this one used up the request, so this one adds no render and the count
    // stays at 1.
    EXPECT_TRUE(app->loop().runFrame());
    EXPECT_EQ(renders, 1);
}

TEST_F(ApplicationTest, MinimiseAndRestoreAreBackgroundAndForegroundOnce) {
    std::vector<std::string> notices;
    app->onBackground = [&] {
        notices.push_back("background");
    };
    app->onForeground = [&] {
        notices.push_back("foreground");
    };
    auto& target = app->setRoot(std::make_unique<Quad>(640.0f, 1138.0f, Color{}, "target"));
    std::vector<TouchPhase> phases;
    target.addEventListener(TOUCH, [&](Event& e) { phases.push_back(e.payloadAs<TouchEvent>()->phase); });
    // The target covers (10, 10), and no release follows, so the touch is still down when the
    // window is minimised.
    app->handleInput(PointerDown{{10, 10}});

    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // A repeated minimise gives no second notice. One runFrame() handles all three queued events,
    // in the order they were pushed.
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(app->loop().runFrame());
    EXPECT_EQ(notices, (std::vector<std::string>{"background", "foreground"}));
    // The touch in progress did not survive the trip to the background.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Cancelled}));
}

TEST_F(ApplicationTest, EscapeIsTheBackKeyAndQuitEndsTheLoop) {
    int backs = 0;
    app->stage().addEventListener(BACK_KEY, [&](Event&) { ++backs; });
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    push(escape);
    EXPECT_TRUE(app->loop().runFrame());
    EXPECT_EQ(backs, 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(app->loop().runFrame());
}

TEST_F(ApplicationTest, FrameAdvancesTweensAndAppliesRemovalsBeforeDrawing) {
    auto& root = app->setRoot(std::make_unique<Node>("root"));
    auto& doomed = root.emplaceChild<Node>("doomed");
    app->loop().addFrameCallback([&](Seconds) {
        // The callback stays registered for the later steps, when doomed is no longer a child. The
        // count has to be tested first, so that the reference is not used after the removal.
        if (root.numChildren() > 0 && !doomed.isRemovalPending())
            doomed.removeFromParentLater();
    });
    app->loop().step();
    EXPECT_EQ(root.numChildren(), 0u);
    int calls = 0;
    app->animator().delayedCall(Seconds{0.5}, [&] { ++calls; });
    clock.advance(Seconds{0.4});
    app->loop().step();
    EXPECT_EQ(calls, 0);
    // 0.4 s was short of the 0.5 s delay; 0.4 + 0.2 = 0.6 s is past it, and the call fires once.
    clock.advance(Seconds{0.2});
    app->loop().step();
    EXPECT_EQ(calls, 1);
}

TEST_F(ApplicationTest, FocusChangesAreAnnouncedToTheLoserThenTheGainer) {
    auto& root = app->setRoot(std::make_unique<Node>("root"));
    std::vector<std::string> heard;
    auto listen = [&](Node& node) {
        for (const char* name : {FOCUS_IN, FOCUS_OUT})
            node.addEventListener(
                name, [&heard, &node, name](Event&) { heard.push_back(node.name() + " " + name); });
        return &node;
    };
    Node* first = listen(root.emplaceChild<Node>("first"));
    Node* second = listen(root.emplaceChild<Node>("second"));
    // Focus notices do not bubble: "bubbled" is missing from both expected lists.
    root.addEventListener(FOCUS_IN, [&](Event&) { heard.push_back("bubbled"); });

    app->setTextFocus(first);
    app->setTextFocus(first); // no change, no notice
    app->setTextFocus(second);
    app->setTextFocus(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"first focusIn", "first focusOut", "second focusIn",
                                               "second focusOut"}));

    // A loser that hands the focus elsewhere wins over the node it was passed to.
    heard.clear();
    app->setTextFocus(first);
    first->addEventListener(FOCUS_OUT, [&](Event&) { app->setTextFocus(nullptr); });
    // The focusOut listener calls setTextFocus() again from inside this call. The second node then
    // hears nothing, and the first gets no further focusOut.
    app->setTextFocus(second);
    EXPECT_EQ(app->textFocus(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"first focusIn", "first focusOut"}));
}

} // namespace
} // namespace engine
