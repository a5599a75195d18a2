/*
 * Builds a bar with a multi-line field and a send button, and keeps the bar's height in step with
 * the text. Each change of the text goes through textChanged, which resizes the bar by way of grow
 * and then tells the listeners. Sending is left to the owner: the button only calls onSend, and
 * the owner reads getText and calls reset when it wants the field emptied.
 */
#include "src/view/comm/BottomTextInputUI.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/TextInput.h"
#include "src/theme/CustomTheme.h"
#include "src/view/comm/PostText.h"

#include <algorithm>

namespace app {

namespace {

constexpr float FIELD_X = 4.0f;
constexpr float TEXT_SIZE = 24.0f;
// The send button's picture is wider than the room right of the field.
constexpr float SEND_SCALE = 0.85f;
const engine::Color BACKGROUND = engine::Color::fromRgb(0xFFFFFF, 0.8f);

} // namespace

BottomTextInputUI::BottomTextInputUI(engine::UiContext& ui, float width)
    : Node("replyBar")
    , _width(width) {
    // Without the picture a plain image is still made, so _background is never null and grow can
    // size it.
    if (auto picture = ui.styles.picture("bar_reply"))
        _background = &emplaceChild<engine::Image>(*picture, "replyBarBackground");
    else
        _background = &emplaceChild<engine::Image>();
    _background->setName("replyBarBackground");
    // Touches on the bar stay on it: they never reach the replies beneath.
    _background->setTouchable(true);

    _field = &emplaceChild<engine::TextInput>(ui, FIELD_WIDTH, FIELD_HEIGHT, "style-name-normal-input");
    _field->setName("replyField");
    _field->setLines(engine::Lines::Multiple);
    _field->setMaxChars(static_cast<std::size_t>(MAX_CHARS));
    auto format = PostText::format(ui.styles, "normalInputFontStyles", TEXT_SIZE, LINE_STEP);
    _field->textLabel().format() = *format;
    auto prompt = PostText::format(ui.styles, "normalInputPromptFontStyles", TEXT_SIZE, LINE_STEP);
    _field->promptLabel().format() = *prompt;
    _field->setPrompt(PROMPT);
    _field->setX(FIELD_X);
    _field->onChange = [this] {
        textChanged();
    };
    // Once the soft keyboard is gone the field gives up its focus too, so it does not look ready
    // for typing.
    _field->addEventListener(engine::SOFT_KEYBOARD_HIDDEN, [this](engine::Event&) { _field->clearFocus(); });

    _send = &emplaceChild<engine::Button>(ui);
    _send->setName("btn_send");
    _send->setSkins("btn_send");
    _send->setMinTouchSize(CustomTheme::ICON_TOUCH_SIZE);
    _send->setScale(SEND_SCALE);
    // The position needs the size as drawn, so the scale is applied by hand. In a bar 720 wide,
    // 155 remain right of the field's edge at 565; a button drawn 85 wide would start at 565 + 35
    // = 600.
    const float sendWidth = _send->size().x * SEND_SCALE;
    const float sendHeight = _send->size().y * SEND_SCALE;
    const float fieldRight = FIELD_X + FIELD_WIDTH;
    _send->setPosition(fieldRight + (width - fieldRight - sendWidth) / 2, (HEIGHT - sendHeight) / 2);
    _send->onTriggered = [this] {
        if (onSend)
            onSend();
    };
    // _extraLines starts at -1, so this first call passes the equality test in grow and gives the
    // field and background their one-line places.
    grow(0);
}

const std::string& BottomTextInputUI::getText() const {
    return _field->text();
}

void BottomTextInputUI::setFocus() {
    _field->focus();
}

void BottomTextInputUI::reset() {
    _field->clearFocus();
    // The text is cleared without notifying, so the bar is brought back to one line by the
    // explicit grow below.
    _field->setText({}, engine::Notify::No);
    grow(0);
}

void BottomTextInputUI::setEventTextInputChange(std::function<void()> func) {
    _changeListeners.push_back(std::move(func));
}

void BottomTextInputUI::textChanged() {
    // The first line is already in the base height: 3 lines give 2 extra, an empty text gives 0,
    // and from 6 lines on it stays at 5. Growing comes first so that listeners see the new
    // extraLines.
    grow(std::clamp(_field->textLabel().lineCount() - 1, 0, MAX_EXTRA_LINES));
    for (const auto& listener : _changeListeners)
        if (listener)
            listener();
}

// The bar grows upward: its bottom stays at HEIGHT.
void BottomTextInputUI::grow(int extraLines) {
    if (extraLines == _extraLines)
        return;
    _extraLines = extraLines;
    // Two extra lines make 56: the field becomes 119 high at y -41 and still ends at 78, and the
    // background becomes 148 high at y -56 and still ends at 92.
    const float extra = LINE_STEP * static_cast<float>(extraLines);
    _field->setSize(FIELD_WIDTH, FIELD_HEIGHT + extra);
    _field->setY(FIELD_TOP - extra);
    _background->setSize(_width, HEIGHT + extra);
    _background->setY(HEIGHT - (HEIGHT + extra));
}

} // namespace app
