/*
 * Checks how raw SDL events turn into the engine's own input events. The tests fill SDL_Event
 * values by hand and pass them to translateSdlEvent with a StageLayout. The result is an optional
 * variant: empty when the event is no input for the game, otherwise a pointer, key or text event.
 * Two fixed layouts supply the pixel scale and the offset of the stage, so no window is needed.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The phone profile: 1080 px wide, so one logical unit is 1.6875 px.
const StageLayout PHONE = fitStage(1080, 1920);
// 20:9 with a 120 px band on top.
const StageLayout TALL = fitStage(1080, 2400);

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    return e;
}

TEST(SdlInput, MouseAndFingerBecomeStageTouches) {
    // Pixel y 240 lies 120 px below the band, so it is 120 / 1.6875, about 71.1 units, down the
    // stage. Pixel x 540 gives 540 / 1.6875 = 320.
    auto down = translateSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 540, 240), TALL);
    ASSERT_TRUE(down);
    auto* p = std::get_if<PointerDown>(&*down);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->position.x, 320, 1e-3);
    EXPECT_NEAR(p->position.y, 120 / 1.6875, 1e-3); // the band is not stage

    EXPECT_FALSE(translateSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), PHONE));
    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(translateSdlEvent(hover, PHONE)); // no button held: not a touch
    hover.motion.state = SDL_BUTTON_LMASK;
    EXPECT_TRUE(std::holds_alternative<PointerMove>(*translateSdlEvent(hover, PHONE)));

    SDL_Event finger{};
    finger.type = SDL_FINGERUP;
    // SDL gives finger positions as fractions of the window, not pixels: 1.0 down a 1920 px screen
    // is 1920 / 1.6875, about 1137.8 units.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 1.0f;
    auto up = translateSdlEvent(finger, PHONE);
    ASSERT_TRUE(up);
    EXPECT_NEAR(std::get<PointerUp>(*up).position.x, 320, 1e-3);
    EXPECT_NEAR(std::get<PointerUp>(*up).position.y, 1920 / 1.6875, 1e-2);
}

TEST(SdlInput, EscapeAndAndroidBackAreTheBackKey) {
    struct Case {
        SDL_Keycode code;
        Key want;
    };
    // A key without a meaning of its own still gives an event, as Key::Other, rather than an empty
    // result.
    for (auto c : {Case{SDLK_ESCAPE, Key::Back}, Case{SDLK_AC_BACK, Key::Back}, Case{SDLK_RETURN, Key::Enter},
                   Case{SDLK_BACKSPACE, Key::Backspace}, Case{SDLK_UP, Key::Up}, Case{SDLK_DOWN, Key::Down},
                   Case{SDLK_a, Key::Other}}) {
        SCOPED_TRACE(c.code);
        auto event = translateSdlEvent(key(c.code), PHONE);
        ASSERT_TRUE(event);
        EXPECT_EQ(std::get<KeyPress>(*event).key, c.want);
    }
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "한");
    EXPECT_EQ(std::get<TextTyped>(*translateSdlEvent(text, PHONE)).text, "한");
}

} // namespace
} // namespace engine
