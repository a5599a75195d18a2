// Input events: what the platform layer turns SDL events into, and what nodes receive. Touches
// reach nodes as the bubbling event TOUCH with a TouchEvent payload.
#pragma once

#include "engine/core/Geometry.h"

#include <string>
#include <variant>

namespace engine {

class Node;

inline constexpr const char* TOUCH = "touch";
// Mouse wheel over a node (payload WheelEvent); scroll containers listen for it.
inline constexpr const char* WHEEL = "wheel";
// Key press (payload KeyEvent) and typed text (payload TextEvent), sent to the text focus.
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* TEXT_INPUT = "textInput";
// Text being composed by an input method (a Hangul syllable in progress; payload TextEvent),
// replaced by the next composition or committed as TEXT_INPUT.
inline constexpr const char* TEXT_EDITING = "textEditing";
// The text focus moved: FOCUS_OUT goes to the node losing it, then FOCUS_IN to the one gaining
// it, neither bubbling. Either listener may move the focus again.
inline constexpr const char* FOCUS_IN = "focusIn";
inline constexpr const char* FOCUS_OUT = "focusOut";
// The back key (Android back, Escape on the desktop), sent to the stage without bubbling.
inline constexpr const char* BACK_KEY = "backKey";
// Enter with no text field focused (it confirms the pop-up on top), sent to the stage without
// bubbling.
inline constexpr const char* CONFIRM_KEY = "confirmKey";

// Distance in logical units a touch may travel and still be a tap.
inline constexpr float TAP_SLOP_UNITS = 12.0f;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;      // stage coordinates
    Vec2 startPosition; // where the touch began
    // Moved beyond TAP_SLOP_UNITS at some point: an Ended touch that is a drag is not a tap.
    bool isDrag = false;
    Node* target = nullptr; // the node the touch began on (or the claimer)

    [[nodiscard]] bool isTap() const { return phase == TouchPhase::Ended && !isDrag; }
};

struct WheelEvent {
    Vec2 position;
    float deltaY = 0.0f; // logical units, positive scrolls content down
};

enum class Key { Back, Enter, Backspace, Left, Right, Up, Down, Tab, Other };

struct KeyEvent {
    Key key = Key::Other;
};

struct TextEvent {
    std::string text; // UTF-8
};

// Raw input in stage coordinates, before routing.
struct PointerDown {
    Vec2 position;
};
struct PointerMove {
    Vec2 position;
};
struct PointerUp {
    Vec2 position;
};
struct Wheel {
    Vec2 position;
    float deltaY = 0.0f;
};
struct KeyPress {
    Key key = Key::Other;
};
struct TextTyped {
    std::string text;
};
struct TextComposing {
    std::string text;
};
using InputEvent =
    std::variant<PointerDown, PointerMove, PointerUp, Wheel, KeyPress, TextTyped, TextComposing>;

} // namespace engine
