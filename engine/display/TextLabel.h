// TextLabel: a rich-text label. Wraps at its width when word wrap is on, aligns inside its box,
// can shrink its font to fit the width, and renders at device pixels into one cached texture
// that is redrawn only when the text, the format or the device scale changes.
#pragma once

#include "engine/display/Node.h"
#include "engine/display/Texture.h"
#include "engine/text/RichText.h"
#include "engine/text/TextFormat.h"
#include "engine/text/TextLayout.h"

#include <optional>
#include <vector>

namespace engine {

enum class WordWrap { No, Yes };

class TextLabel : public Node {
public:
    TextLabel() = default;
    explicit TextLabel(std::string text, TextFormat format = {}, std::string name = {});

    [[nodiscard]] const std::string& text() const { return _text; }
    void setText(std::string text, Markup markup = Markup::Html);
    // What a reader sees: tags removed, breaks as "\n".
    [[nodiscard]] std::string plainText() const;
    [[nodiscard]] const TextFormat& format() const { return _format; }
    void setFormat(const TextFormat& format);
    // Colour of the text outside <font> tags (one label only: formats are copies).
    void setColor(Color color);

    // A fixed box; without one the label is as large as its text. Word wrap breaks at the width.
    void setWidth(std::optional<float> width);
    void setHeight(std::optional<float> height);
    void setWordWrap(WordWrap wrap);
    // Shrinks the font (never grows it) so that the text fits the width on its lines.
    void setShrinkToFit(bool shrink);
    // Draws the text in grey, every colour of it (the label of a disabled button).
    [[nodiscard]] bool isDesaturated() const { return _desaturated; }
    void setDesaturated(bool grey) { _desaturated = grey; }

    [[nodiscard]] int lineCount() const { return layout().lineCount(); }
    [[nodiscard]] float textWidth() const { return layout().width(); }
    [[nodiscard]] float textHeight() const { return layout().height(); }
    // The font size after shrinking.
    [[nodiscard]] float effectiveFontSize() const;
    // Where the lines are drawn, in local space: beyond contentBounds() when the text does not
    // fit its fixed box (wider than the width without wrapping, taller than the height).
    [[nodiscard]] Rect textBounds() const;

    [[nodiscard]] Rect contentBounds() const override;
    void draw(RenderContext& context) const override;
    [[nodiscard]] std::string describe() const override;

private:
    [[nodiscard]] const TextLayout& layout() const;
    // Offset of the first line's top inside the box (vertical alignment in a fixed height).
    [[nodiscard]] float textTop() const;
    void invalidate();

    std::string _text;
    Markup _markup = Markup::Html;
    TextFormat _format;
    std::optional<float> _width;
    std::optional<float> _height;
    WordWrap _wrap = WordWrap::No;
    bool _shrinkToFit = false;
    bool _desaturated = false;

    // Bands of lines, each one texture: a long text may be taller than the GPU allows one to be.
    struct Band {
        TexturePtr texture;
        float top = 0.0f;
    };
    mutable std::optional<TextLayout> _layout;
    mutable std::vector<Band> _bands;
    mutable float _texturePixelScale = 0.0f;
};

} // namespace engine
