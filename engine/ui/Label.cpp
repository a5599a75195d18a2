/*
 * Wraps a TextLabel child and hands it the current format before each measurement and draw, so
 * edits made directly to a shared format object show up without any notification.
 */
#include "engine/ui/Label.h"

#include "engine/ui/StyleRegistry.h"

namespace engine {

namespace {

std::shared_ptr<TextFormat> labelFormat(UiContext& ui, std::string_view styleName) {
    const Look& look = ui.styles.look(ControlKind::Label, styleName);
    return look.text ? look.text->forControl() : std::make_shared<TextFormat>();
}

} // namespace

Label::Label(UiContext& ui, std::string text, std::string styleName)
    : Label(std::move(text), labelFormat(ui, styleName)) {
    // Moved only here because the delegated constructor call still reads the name to find the
    // look.
    _styleName = std::move(styleName);
}

Label::Label(std::string text, std::shared_ptr<TextFormat> format)
    : _format(format ? std::move(format) : std::make_shared<TextFormat>()) {
    _text = &emplaceChild<TextLabel>(std::move(text), *_format);
    _text->setTouchable(false);
}

void Label::setFormatObject(std::shared_ptr<TextFormat> format) {
    // A null format leaves the current one in place, which keeps _format non-null for format() and
    // sync() to dereference.
    if (format)
        _format = std::move(format);
}

int Label::lineCount() const {
    sync();
    return _text->lineCount();
}

float Label::textWidth() const {
    sync();
    return _text->textWidth();
}

float Label::textHeight() const {
    sync();
    return _text->textHeight();
}

TextLabel& Label::textLabel() const {
    sync();
    return *_text;
}

// The renderer draws this node before its children, so the text is current when it draws.
void Label::draw(RenderContext&) const {
    sync();
}

} // namespace engine
