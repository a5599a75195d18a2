#include "engine/display/TextLabel.h"

#include "engine/display/RenderContext.h"
#include "engine/display/Renderer.h"

#include <cmath>

namespace engine {

namespace {
constexpr float REDRAW_SCALE_CHANGE = 0.15f;
}

TextLabel::TextLabel(std::string text, TextFormat format, std::string name)
    : Node(std::move(name))
    , _text(std::move(text))
    , _format(std::move(format)) {}

void TextLabel::setText(std::string text, Markup markup) {
    if (text == _text && markup == _markup)
        return;
    _text = std::move(text);
    _markup = markup;
    invalidate();
}

std::string TextLabel::plainText() const {
    return engine::plainText(parseRichText(_text, _format, _markup));
}

void TextLabel::setFormat(const TextFormat& format) {
    if (format == _format)
        return;
    _format = format;
    invalidate();
}

void TextLabel::setColor(Color color) {
    TextFormat f = _format;
    f.color = color;
    setFormat(f);
}

void TextLabel::setWidth(std::optional<float> width) {
    if (width)
        width = std::max(*width, 0.0f);
    if (width == _width)
        return;
    _width = width;
    invalidate();
}

void TextLabel::setHeight(std::optional<float> height) {
    if (height)
        height = std::max(*height, 0.0f);
    _height = height;
}

void TextLabel::setWordWrap(WordWrap wrap) {
    if (wrap == _wrap)
        return;
    _wrap = wrap;
    invalidate();
}

void TextLabel::setShrinkToFit(bool shrink) {
    if (shrink == _shrinkToFit)
        return;
    _shrinkToFit = shrink;
    invalidate();
}

void TextLabel::invalidate() {
    _layout.reset();
    _texture.reset();
}

float TextLabel::effectiveFontSize() const {
    return layout().format().size;
}

const TextLayout& TextLabel::layout() const {
    if (!_layout) {
        TextFormat format = _format;
        if (_shrinkToFit && _width && _wrap == WordWrap::No)
            format.size = fittingFontSize(_text, _format, *_width, _markup);
        std::optional<float> wrap = _wrap == WordWrap::Yes ? _width : std::nullopt;
        _layout = TextLayout::build(parseRichText(_text, format, _markup), format, wrap);
    }
    return *_layout;
}

Rect TextLabel::contentBounds() const {
    const TextLayout& l = layout();
    return {0, 0, _width.value_or(l.width()), _height.value_or(l.height())};
}

void TextLabel::draw(RenderContext& context) const {
    const TextLayout& l = layout();
    if (l.lineCount() == 0 || !context.renderer())
        return;
    float pixelScale = context.pixelScale();
    if (pixelScale <= 0.0f)
        return;
    float boxWidth = _width.value_or(l.width());
    // Redrawn when the device scale has moved well away from the cached one: a button that
    // breathes by a few percent must not rasterise its text every frame.
    if (!_texture || std::abs(pixelScale - _texturePixelScale) > REDRAW_SCALE_CHANGE * _texturePixelScale) {
        auto raster = rasterizeText(l, pixelScale, boxWidth);
        if (!raster)
            return;
        auto texture = context.renderer()->makeTexture(raster->pixels, pixelScale);
        if (!texture)
            return;
        _texture = *texture;
        _texturePixelScale = pixelScale;
    }
    float top = 0.0f;
    if (_height) {
        if (_format.verticalAlign == VAlign::Centre)
            top = (*_height - l.height()) / 2;
        else if (_format.verticalAlign == VAlign::Bottom)
            top = *_height - l.height();
    }
    // The raster has a one-pixel margin all round.
    float margin = 1.0f / _texturePixelScale;
    Rect dest{-margin, top - margin, _texture->width(), _texture->height()};
    context.drawTexture(
        *_texture,
        {0, 0, static_cast<float>(_texture->pixelWidth()), static_cast<float>(_texture->pixelHeight())},
        dest);
}

std::string TextLabel::describe() const {
    return "TextLabel[" + plainText() + "]";
}

} // namespace engine
