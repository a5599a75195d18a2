// TextLayout: breaks styled runs into lines at a width and measures them. Breaks at spaces;
// inside a word only when that word alone is wider than the line. Sizes are logical units.
#pragma once

#include "engine/core/Pixels.h"
#include "engine/core/Result.h"
#include "engine/text/RichText.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct LinePiece {
    std::string text;
    Color color;
    bool bold = false;
    bool underline = false;
};

struct TextLine {
    std::vector<LinePiece> pieces;
    float width = 0.0f;
};

class TextLayout {
public:
    // Line breaks are decided at one fixed measuring resolution, so line counts do not depend on
    // the screen the text is later rendered for. No wrap width: lines break only where forced.
    [[nodiscard]] static TextLayout build(const std::vector<TextRun>& runs, const TextFormat& format,
                                          std::optional<float> wrapWidth);

    [[nodiscard]] const std::vector<TextLine>& lines() const { return _lines; }
    [[nodiscard]] int lineCount() const { return static_cast<int>(_lines.size()); }
    // Widest line.
    [[nodiscard]] float width() const { return _width; }
    // All lines with the leading between them.
    [[nodiscard]] float height() const;
    [[nodiscard]] float lineHeight() const { return _lineHeight; }
    [[nodiscard]] const TextFormat& format() const { return _format; }

private:
    TextFormat _format;
    std::vector<TextLine> _lines;
    float _width = 0.0f;
    float _lineHeight = 0.0f;
};

// Measures without keeping the layout.
struct TextSize {
    float width = 0.0f;
    float height = 0.0f;
    int lines = 0;
};
[[nodiscard]] TextSize measureText(std::string_view text, const TextFormat& format,
                                   std::optional<float> wrapWidth, Markup markup = Markup::Html);

// Where the caret stands before each character of `plain`, the text `layout` was built from with
// Markup::Plain: one spot per character boundary (plain.size() + 1), from the layout's own glyph
// advances, so a field's carets cost one layout however long its text.
struct CaretSpot {
    int line = 0;
    float x = 0.0f; // logical units from the line's start
};
[[nodiscard]] std::vector<CaretSpot> caretSpots(const TextLayout& layout, std::u32string_view plain);

// Largest size not above format.size at which the text fits `width` on its lines (shrink to fit).
[[nodiscard]] float fittingFontSize(std::string_view text, const TextFormat& format, float width,
                                    Markup markup = Markup::Html);

// Draws a layout into straight-alpha pixels at `pixelScale` device pixels per unit. Lines are
// aligned inside `boxWidth` (logical; at least the layout's width). A range of lines makes one
// band of a text too tall for a single texture. The pixels have a one-pixel margin all round.
struct RasterText {
    Pixels pixels;
    float pixelScale = 1.0f;
    float top = 0.0f; // logical distance of the band's first line below the text's top
};
[[nodiscard]] Result<RasterText> rasterizeText(const TextLayout& layout, float pixelScale, float boxWidth,
                                               std::size_t firstLine = 0, std::size_t lineCount = SIZE_MAX);
// How many lines fit in one texture of at most `maxPixelHeight` (at least one).
[[nodiscard]] std::size_t linesPerBand(const TextLayout& layout, float pixelScale, int maxPixelHeight);

} // namespace engine
