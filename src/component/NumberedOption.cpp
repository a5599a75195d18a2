/*
 * Extends a toggle button with wrapped text to the right of its numbered skin. layoutFace()
 * measures the text and makes the row as tall as the larger of text and skin, while tapped()
 * passes a tap to the base class unless the option is already selected.
 */
#include "src/component/NumberedOption.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "src/component/PracticeKit.h"

#include <algorithm>

namespace app {

namespace {

// The theme's numbered toggle: skins "questionNumber_n" / "questionNumber_s".
constexpr const char* NUMBER_STYLE = "style-ex-toggle-button";

} // namespace

NumberedOption::NumberedOption(engine::UiContext& ui, int number, const std::string& text, float width)
    : ToggleButton(ui, std::to_string(number), NUMBER_STYLE)
    , _textValue(text)
    , _width(width) {
    setName("option" + std::to_string(number));
    _text = &_face->emplaceChild<engine::Label>(ui, std::string(), "large-dark-font-style");
    _text->setName("text");
    _text->setText(text, engine::Markup::Plain);
    _text->format().color = engine::Color::fromRgb(practice::DARK_TEXT);
    _text->format().verticalAlign = engine::VAlign::Top;
    _text->setWordWrap(engine::WordWrap::Yes);
    refresh();
}

void NumberedOption::tapped() {
    // A choice moves to another option but is never taken back.
    if (isSelected())
        return;
    ToggleButton::tapped();
}

void NumberedOption::layoutFace() {
    // A hidden skin counts as an empty box, so the text then starts at TEXT_GAP.
    const engine::Vec2 box = _skin->isVisible() ? _skin->size() : engine::Vec2{};
    float height = box.y;
    if (_text) {
        const float textX = box.x + TEXT_GAP;
        // The width must be set before the height is read, since wrapping depends on it; the
        // minimum of 1 keeps it positive when the skin and gap use up the row.
        _text->setWidth(std::max(1.0f, _width - textX));
        const float textHeight = _text->textHeight();
        height = std::max(box.y, textHeight);
        // The shorter of the two is centred on the taller: a 40 high skin beside 100 high text
        // gives a height of 100, text at y 0 and skin at y 30.
        _text->setPosition(textX, (height - textHeight) / 2);
    }
    _skin->setPosition(0, (height - box.y) / 2);
    if (_label) {
        // The number sits on its round skin.
        _label->setWidth(box.x);
        _label->setHeight(box.y);
        _label->setPosition(_labelOffset.x, _skin->y() + _labelOffset.y);
    }
    _size = {_width, height};
    // Pivot and position are the same point, so the face stays in place yet scales about its
    // centre.
    _face->setPivot(_size.x / 2, _size.y / 2);
    _face->setPosition(_size.x / 2, _size.y / 2);
}

} // namespace app
