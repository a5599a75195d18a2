// Label: a text of the controls kit. Its format comes from the style registry (a copy, or the
// theme's shared object) and is pushed to the text before each draw and measurement.
#pragma once

#include "engine/display/TextLabel.h"
#include "engine/ui/UiContext.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class Label : public Node {
public:
    Label(UiContext& ui, std::string text, std::string styleName = {});
    // A label with a given format object (controls pass the one of their look).
    Label(std::string text, std::shared_ptr<TextFormat> format);

    [[nodiscard]] const std::string& styleName() const { return _styleName; }
    [[nodiscard]] const std::string& text() const { return _text->text(); }
    void setText(std::string text, Markup markup = Markup::Html) { _text->setText(std::move(text), markup); }
    [[nodiscard]] std::string plainText() const { return _text->plainText(); }

    // This label's format; with a shared look, the theme's object, seen by every control that shares it.
    [[nodiscard]] TextFormat& format() { return *_format; }
    [[nodiscard]] const TextFormat& format() const { return *_format; }
    void setColor(Color color) { _format->color = color; }
    void setFormatObject(std::shared_ptr<TextFormat> format);
    [[nodiscard]] const std::shared_ptr<TextFormat>& formatObject() const { return _format; }

    void setWidth(std::optional<float> width) { _text->setWidth(width); }
    void setHeight(std::optional<float> height) { _text->setHeight(height); }
    void setWordWrap(WordWrap wrap) { _text->setWordWrap(wrap); }
    void setShrinkToFit(bool shrink) { _text->setShrinkToFit(shrink); }
    void setDesaturated(bool grey) { _text->setDesaturated(grey); }

    [[nodiscard]] int lineCount() const;
    [[nodiscard]] float textWidth() const;
    [[nodiscard]] float textHeight() const;
    [[nodiscard]] TextLabel& textLabel() const;

    void draw(RenderContext& context) const override;
    [[nodiscard]] std::string describe() const override { return "Label"; }

private:
    void sync() const { _text->setFormat(*_format); }

    std::string _styleName;
    std::shared_ptr<TextFormat> _format;
    TextLabel* _text = nullptr;
};

} // namespace engine
