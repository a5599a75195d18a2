/*
 * Turns one SDL event into at most one input event, and into nothing for event types outside the
 * switch. Left-button mouse events and finger events yield the same pointer events, so what
 * follows needs one path for both. Mouse coordinates go to the layout as SDL reports them, while
 * finger coordinates are scaled up from fractions first. No state is kept between calls, but a
 * wheel event also asks SDL for the current mouse position.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

namespace engine {

namespace {

Key toKey(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_TAB:
        return Key::Tab;
    default:
        return Key::Other;
    }
}

// SDL reports a finger as fractions of the window, 0 to 1. The height takes in posY above and
// below: with screenHeight 800 and posY 40, finger.y 0.5 becomes 440 of 880.
Vec2 fingerPosition(const SDL_TouchFingerEvent& finger, const StageLayout& layout) {
    float fullHeight = static_cast<float>(layout.screenHeight + 2 * layout.posY);
    return layout.toLogical({finger.x * layout.screenWidth, finger.y * fullHeight});
}

} // namespace

std::optional<InputEvent> translateSdlEvent(const SDL_Event& event, const StageLayout& layout) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can synthesise mouse events from touches and marks them SDL_TOUCH_MOUSEID. They are
        // dropped because the same touch also arrives as finger events and would count twice.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
            return std::nullopt;
        return PointerDown{
            layout.toLogical({static_cast<float>(event.button.x), static_cast<float>(event.button.y)})};
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
            return std::nullopt;
        return PointerUp{
            layout.toLogical({static_cast<float>(event.button.x), static_cast<float>(event.button.y)})};
    case SDL_MOUSEMOTION:
        // Hover is not a touch.
        if (!(event.motion.state & SDL_BUTTON_LMASK) || event.motion.which == SDL_TOUCH_MOUSEID)
            return std::nullopt;
        return PointerMove{
            layout.toLogical({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)})};
    case SDL_FINGERDOWN:
        return PointerDown{fingerPosition(event.tfinger, layout)};
    case SDL_FINGERMOTION:
        return PointerMove{fingerPosition(event.tfinger, layout)};
    case SDL_FINGERUP:
        return PointerUp{fingerPosition(event.tfinger, layout)};
    case SDL_MOUSEWHEEL: {
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        // In window points, as the button and motion events are (the layout is the window's).
        const float x = static_cast<float>(wx), y = static_cast<float>(wy);
        // One wheel notch scrolls by about two lines of text.
        float delta = -event.wheel.preciseY * 60.0f;
        // A preciseY of 1 gives -60, and 60 when SDL says the direction is flipped.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            delta = -delta;
        return Wheel{layout.toLogical({x, y}), delta};
    }
    case SDL_KEYDOWN:
        return KeyPress{toKey(event.key.keysym.sym)};
    case SDL_TEXTINPUT:
        return TextTyped{event.text.text};
    case SDL_TEXTEDITING:
        return TextComposing{event.edit.text};
    default:
        return std::nullopt;
    }
}

} // namespace engine
