/*
 * Turns rich text into a layout and then into cached textures that draw() places on the target.
 * Setters compare first and drop the caches only on a real change; the layout is rebuilt by the
 * next caller that needs it, the textures by the next draw(). The measuring methods share that
 * layout, so asking for a size never rasterises. The box height leaves both caches alone and
 * affects only the bounds and textTop().
 */
#include "engine/display/TextLabel.h"

#include "engine/display/RenderContext.h"
#include "engine/display/Renderer.h"

#include <cmath>

#include <SDL.h>

namespace engine {

namespace {

// A share of the cached scale: textures made at 2.0 are kept from about 1.7 to 2.3 and stretched
// to fit.
constexpr float REDRAW_SCALE_CHANGE = 0.15f;

// The tallest texture the renderer takes; GLES2 devices guarantee far less than desktops.
int maxTextureHeight(const RenderContext& context) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(context.sdl(), &info) == 0 && info.max_texture_height > 0)
        return info.max_texture_height;
    return 2048;
}

} // namespace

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

// Goes through setFormat(), so an equal colour changes nothing and a new one drops the textures,
// which have the old colour drawn in.
void TextLabel::setColor(Color color) {
    TextFormat f = _format;
    f.color = color;
    setFormat(f);
}

void TextLabel::setWidth(std::optional<float> width) {
    // Clamped before the comparison, so a negative width on a label already 0 wide counts as no
    // change.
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
    if (height == _height)
        return;
    _height = height;
    notifyResized();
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
    _bands.clear();
    notifyResized();
}

float TextLabel::effectiveFontSize() const {
    return layout().format().size;
}

const TextLayout& TextLabel::layout() const {
    if (!_layout) {
        TextFormat format = _format;
        // Shrinking needs a fixed width and unwrapped lines. _format keeps the size asked for and
        // only this copy is reduced, so a wider box or shorter text can later grow back towards
        // it.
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
    if (_bands.empty() ||
        std::abs(pixelScale - _texturePixelScale) > REDRAW_SCALE_CHANGE * _texturePixelScale) {
        _bands.clear();
        std::size_t perBand = linesPerBand(l, pixelScale, maxTextureHeight(context));
        for (std::size_t first = 0; first < l.lines().size(); first += perBand) {
            auto raster = rasterizeText(l, pixelScale, boxWidth, first, perBand);
            if (!raster)
                break;
            auto texture = context.renderer()->makeTexture(raster->pixels, pixelScale);
            if (!texture)
                break;
            _bands.push_back({*texture, raster->top});
        }
        _texturePixelScale = pixelScale;
    }
    const float top = textTop();
    // Each raster has a one-pixel margin all round.
    float margin = 1.0f / _texturePixelScale;
    for (const Band& band : _bands) {
        TexturePtr texture = _desaturated
                                 ? context.renderer()->desaturated(TextureRegion::whole(band.texture)).texture
                                 : band.texture;
        const Texture& t = *texture;
        // The margin hangs outside the box so that it does not shift the text: at a cached scale
        // of 2, one pixel is 0.5 units.
        Rect dest{-margin, top + band.top - margin, t.width(), t.height()};
        context.drawTexture(
            t, {0, 0, static_cast<float>(t.pixelWidth()), static_cast<float>(t.pixelHeight())}, dest);
    }
}

// In a box 50 high, text 30 high starts at 10 when centred and at 20 at the bottom. Text 70 high
// starts at -10 or -20 and so overflows the box.
float TextLabel::textTop() const {
    if (!_height)
        return 0.0f;
    if (_format.verticalAlign == VAlign::Centre)
        return (*_height - layout().height()) / 2;
    if (_format.verticalAlign == VAlign::Bottom)
        return *_height - layout().height();
    return 0.0f;
}

Rect TextLabel::textBounds() const {
    const TextLayout& l = layout();
    // Lines align within the wider of box and text: with a box of 100 and a text width of 140, a
    // centred line of 60 starts at (140 - 60) * 0.5 = 40.
    const float box = std::max(_width.value_or(l.width()), l.width());
    const float share = _format.align == HAlign::Centre ? 0.5f : _format.align == HAlign::Right ? 1.0f : 0.0f;
    Rect bounds;
    float y = textTop();
    for (const TextLine& line : l.lines()) {
        bounds = bounds.united({(box - line.width) * share, y, std::max(line.width, 0.01f), l.lineHeight()});
        y += l.lineHeight() + _format.leading;
    }
    return bounds;
}

std::string TextLabel::describe() const {
    return "TextLabel[" + plainText() + "]";
}

} // namespace engine
