// TextInput: a one- or many-line text field with a prompt, a length limit in characters, a
// filter by code-point ranges, masked entry, a blinking caret, and IME composition in place.
#pragma once

#include "engine/display/Node.h"
#include "engine/text/TextFormat.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Label;
class Quad;
class Image;
class NineSlice;
struct KeyEvent;

// Inclusive.
struct CodePointRange {
    char32_t first = 0;
    char32_t last = 0;
};

enum class Lines { Single, Multiple };

// Sent (bubbling) by a text input as it gains or loses the focus on a device with a screen keyboard.
inline constexpr const char* SOFT_KEYBOARD_SHOWN = "softKeyboardShown";
inline constexpr const char* SOFT_KEYBOARD_HIDDEN = "softKeyboardHidden";

class TextInput final : public Node {
public:
    TextInput(UiContext& ui, float width, float height, std::string styleName = {});
    ~TextInput() override;

    [[nodiscard]] const std::string& text() const { return _text; }
    // Not filtered or cut: pre-filled values stand as given until the learner edits them.
    void setText(std::string text, Notify notify = Notify::Yes);
    void setPrompt(std::string prompt);
    // Characters (code points); 0: no limit.
    void setMaxChars(std::size_t maxChars) { _maxChars = maxChars; }
    // Only characters inside one of the ranges can be typed; no ranges: any character.
    void setAllowedRanges(std::vector<CodePointRange> ranges) { _allowed = std::move(ranges); }
    void setMasked(bool masked);
    void setLines(Lines lines);
    [[nodiscard]] bool isMultiline() const { return _lines == Lines::Multiple; }
    [[nodiscard]] bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    [[nodiscard]] std::size_t length() const { return _chars.size(); }
    // A new box (a field that grows with its text or makes room for the soft keyboard).
    void setSize(float width, float height);
    [[nodiscard]] Vec2 size() const { return {_width, _height}; }

    // Takes the text focus with the caret at the end (starts the IME and the screen keyboard).
    void focus();
    void clearFocus();
    [[nodiscard]] bool hasFocus() const;
    [[nodiscard]] std::size_t caretIndex() const { return _caret; }
    [[nodiscard]] const std::string& composition() const { return _composition; }
    [[nodiscard]] Label& textLabel() const { return *_label; }
    [[nodiscard]] Label& promptLabel() const { return *_promptLabel; }

    std::function<void()> onChange;
    std::function<void()> onEnter; // single-line fields only
    std::function<void()> onFocusIn;
    std::function<void()> onFocusOut;

    [[nodiscard]] Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "TextInput"; }

private:
    void insert(std::u32string_view typed);
    void handleKey(const KeyEvent& key);
    [[nodiscard]] bool isAllowed(char32_t c) const;
    void changed();
    void refresh();
    // The caret spots of `text` laid out as the label lays it out; kept until the text or its
    // look changes, so moving the caret costs no layout.
    [[nodiscard]] const std::vector<CaretSpot>& spotsOf(const std::u32string& text) const;
    [[nodiscard]] std::u32string shownText() const;
    // Up (-1) or down (+1) a line in a multi-line field, keeping the caret's x as editors do.
    void moveCaretVertically(int lines);
    void refreshBackground();
    void gainedFocus();
    void lostFocus();
    void restartBlink();
    void scheduleBlink();
    void watchOutsideTouches();
    void stopWatching();

    UiContext& _ui;
    float _width;
    float _height;
    std::string _text;
    std::u32string _chars;
    std::size_t _caret = 0;
    std::optional<float> _caretGoalX; // kept while the caret moves up and down
    struct Spots {
        std::u32string text;
        TextFormat format;
        std::optional<float> wrap;
        std::vector<CaretSpot> spots;
    };
    mutable Spots _spots;
    std::string _composition;
    std::size_t _maxChars = 0;
    std::vector<CodePointRange> _allowed;
    bool _masked = false;
    bool _enabled = true;
    Lines _lines = Lines::Single;
    float _disabledBackgroundAlpha = 1.0f;
    Node* _background = nullptr;
    Node* _textArea = nullptr;
    Label* _label = nullptr;
    Label* _promptLabel = nullptr;
    Quad* _caretQuad = nullptr;
    Quad* _compositionLine = nullptr;
    Node* _watched = nullptr;
    WeakLifetime _watchedAlive;
    std::uint64_t _watchId = 0;
};

} // namespace engine
