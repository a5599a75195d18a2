// BottomTextInputUI: the reply bar along the bottom of the open post and of the messages: a text
// field that grows upward with its text (its bottom stays put) and the send button.
#pragma once

#include "engine/display/Node.h"
#include "src/app/AppSettings.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Image;
class TextInput;
struct UiContext;
} // namespace engine

namespace app {

class BottomTextInputUI final : public engine::Node {
public:
    static constexpr float HEIGHT = 92.0f;
    static constexpr float FIELD_WIDTH = 561.0f;
    static constexpr float FIELD_HEIGHT = 63.0f;
    static constexpr float FIELD_TOP = 15.0f;
    static constexpr float LINE_STEP = 28.0f;
    static constexpr int MAX_EXTRA_LINES = 5;
    static constexpr int MAX_CHARS = AppSettings::MAX_REPLY_TEXT;
    static constexpr const char* PROMPT = "내용을 입력하세요.";

    // A bar `width` wide; its owner puts its top HEIGHT above the owner's bottom.
    BottomTextInputUI(engine::UiContext& ui, float width);

    [[nodiscard]] const std::string& getText() const;
    // Focuses the field (the soft keyboard opens), the caret at the end.
    void setFocus();
    // Empty text, one line.
    void reset();
    void setEventTextInputChange(std::function<void()> func);
    // The send button was pressed.
    std::function<void()> onSend;

    [[nodiscard]] engine::TextInput& field() const { return *_field; }
    [[nodiscard]] engine::Button& sendButton() const { return *_send; }
    [[nodiscard]] engine::Image& background() const { return *_background; }
    [[nodiscard]] int extraLines() const { return _extraLines; }
    [[nodiscard]] std::string describe() const override { return "BottomTextInputUI"; }

private:
    void textChanged();
    void grow(int extraLines);

    float _width;
    engine::Image* _background = nullptr;
    engine::TextInput* _field = nullptr;
    engine::Button* _send = nullptr;
    std::vector<std::function<void()>> _changeListeners;
    int _extraLines = -1;
};

} // namespace app
