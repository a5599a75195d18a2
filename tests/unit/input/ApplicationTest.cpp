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
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    static SDL_Event windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    }
    ManualClock clock;
    std::unique_ptr<Application> app;
};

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
    app->handleInput(PointerDown{{10, 10}});

    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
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
    clock.advance(Seconds{0.2});
    app->loop().step();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace engine
