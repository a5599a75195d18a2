/*
 * Breaks styled runs into lines, measures them and paints them into RGBA pixels. Building a layout
 * picks one font family for the whole text, cuts the runs into words, spaces and breaks, and lets
 * a LineBuilder place them using widths taken at a fixed measuring scale. Painting takes those
 * finished lines and measures the pieces afresh at the requested resolution, so the breaks stay
 * the same at every scale while pixel widths may differ slightly. Caret positions and font fitting
 * build on the same measurements, and long texts can be painted in bands of lines.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Fonts.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <SDL_ttf.h>

namespace engine {

namespace {

constexpr float MEASURE_SCALE = 2.0f; // pixels per unit when deciding line breaks

// Fonts are opened at whole pixel sizes, so the product is rounded: 24 units at scale 1.3 give
// 31.2 and thus 31 pixels. Zero or less becomes 1.
int pixelSize(const TextFormat& format, float scale) {
    return std::max(1, static_cast<int>(std::lround(format.size * scale)));
}

float pieceWidth(const TextFormat& format, const LinePiece& piece, float scale) {
    if (piece.text.empty())
        return 0.0f;
    TTF_Font* font = Fonts::font(format.font, pixelSize(format, scale), piece.bold);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, piece.text.c_str(), &w, &h) != 0)
        return 0.0f;
    return static_cast<float>(w) / scale;
}

std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    // A stray continuation byte counts as one character, which keeps the loops over a text moving
    // forward.
    return 1;
}

// Only these two separate words; a no-break space is two other bytes in UTF-8 and stays inside its
// word.
bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// Where each character of a piece starts (bytes) and its pen position (pixels at `scale`), with
// one entry past the last character.
struct Advances {
    std::vector<std::size_t> starts;
    std::vector<float> x;
};

// Sums the advance of each character on its own, without kerning, so the positions can differ a
// little from what TTF_SizeUTF8 gives for the same string. With no font the positions stay 0, but
// the starts are still complete.
Advances advancesOf(const TextFormat& format, const LinePiece& piece, float scale) {
    Advances out;
    TTF_Font* font = Fonts::font(format.font, pixelSize(format, scale), piece.bold);
    float pen = 0.0f;
    for (std::size_t at = 0; at < piece.text.size();) {
        std::size_t len =
            std::min(utf8Length(static_cast<unsigned char>(piece.text[at])), piece.text.size() - at);
        char32_t c = static_cast<unsigned char>(piece.text[at]);
        if (len > 1) {
            c &= 0x3F >> (len - 1);
            for (std::size_t k = 1; k < len; ++k)
                c = (c << 6) | (static_cast<unsigned char>(piece.text[at + k]) & 0x3F);
        }
        int advance = 0;
        if (font)
            TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, nullptr, &advance);
        out.starts.push_back(at);
        out.x.push_back(pen);
        pen += static_cast<float>(advance);
        at += len;
    }
    out.starts.push_back(piece.text.size());
    out.x.push_back(pen);
    return out;
}

enum class ItemKind { Word, Space, Break };
struct Item {
    ItemKind kind;
    LinePiece piece;
};

// Cuts each run at the borders between spaces and other characters. A word that changes style
// midway comes out as several Word items in a row, which build() joins again so that no line
// breaks at the style change.
std::vector<Item> tokenize(const std::vector<TextRun>& runs) {
    std::vector<Item> items;
    for (const auto& run : runs) {
        if (run.lineBreak)
            items.push_back({ItemKind::Break, {}});
        std::size_t i = 0;
        while (i < run.text.size()) {
            bool space = isSpace(run.text[i]);
            std::size_t j = i;
            while (j < run.text.size() && isSpace(run.text[j]) == space)
                ++j;
            LinePiece piece{run.text.substr(i, j - i), run.color, run.bold, run.underline};
            // A tab is laid out as one space; caretSpots() relies on this when it matches a tab
            // against a space.
            if (space)
                std::replace(piece.text.begin(), piece.text.end(), '\t', ' ');
            items.push_back({space ? ItemKind::Space : ItemKind::Word, std::move(piece)});
            i = j;
        }
    }
    return items;
}

class LineBuilder {
public:
    // Keeps a reference to the format, which must outlive the builder, and starts with one open
    // line so that _lines.back() is valid until finish().
    LineBuilder(const TextFormat& format, std::optional<float> wrapWidth)
        : _format(format)
        , _wrap(wrapWidth) {
        _lines.emplace_back();
    }

    void forcedBreak() {
        _pendingSpaces.clear();
        _lines.emplace_back();
    }
    // Held back until a word follows: the space then either goes in front of that word or vanishes
    // with the wrap.
    void space(const LinePiece& piece) { _pendingSpaces.push_back(piece); }
    // Places a whole word, given as its styled pieces. With a wrap at 100, a line at 70, a space
    // of 6 and a word of 30, the sum is 106, so the space is dropped and the word opens a new
    // line. The extra 0.01 absorbs float error where a line fills the width exactly.
    void word(std::vector<LinePiece> pieces) {
        float wordWidth = 0.0f;
        for (const auto& p : pieces)
            wordWidth += width(p);
        float spaceWidth = 0.0f;
        for (const auto& p : _pendingSpaces)
            spaceWidth += width(p);
        TextLine& line = _lines.back();
        // Read now because emplace_back() below can move the lines and leave `line` dangling.
        bool lineEmpty = line.pieces.empty();
        if (!_wrap || line.width + spaceWidth + wordWidth <= *_wrap + 0.01f) {
            appendSpaces();
            append(pieces);
            return;
        }
        _pendingSpaces.clear();
        // An empty line is reused: the word failed there because of leading spaces or its own
        // width, and a new line would leave a blank one above it.
        if (!lineEmpty)
            _lines.emplace_back();
        if (wordWidth <= *_wrap + 0.01f) {
            append(pieces);
            return;
        }
        splitInside(pieces);
    }
    // A text of nothing but spaces keeps one empty line, as markContent() was called for it, and
    // so has a height.
    std::vector<TextLine> finish() {
        // A text that ends with a break ends with an empty line; a text without any is no line.
        if (_lines.size() == 1 && _lines.front().pieces.empty() && !_sawContent)
            _lines.clear();
        return std::move(_lines);
    }
    void markContent() { _sawContent = true; }

private:
    float width(const LinePiece& p) const { return pieceWidth(_format, p, MEASURE_SCALE); }
    void appendSpaces() {
        if (!_lines.back().pieces.empty() || _lines.size() == 1 || true)
            append(_pendingSpaces);
        _pendingSpaces.clear();
    }
    void append(const std::vector<LinePiece>& pieces) {
        TextLine& line = _lines.back();
        for (const auto& p : pieces) {
            line.width += width(p);
            line.pieces.push_back(p);
        }
    }
    // Breaks a word that is wider than a whole line at the characters that fit. The glyph
    // advances, read once per piece, say about where each line ends; the exact width of that
    // prefix then settles it, so a line costs a measure or two rather than one per character.
    void splitInside(const std::vector<LinePiece>& pieces) {
        for (const auto& piece : pieces) {
            Advances glyphs = advancesOf(_format, piece, MEASURE_SCALE);
            std::size_t n = glyphs.starts.size() - 1; // characters
            auto slice = [&](std::size_t from, std::size_t count) {
                return LinePiece{
                    piece.text.substr(glyphs.starts[from], glyphs.starts[from + count] - glyphs.starts[from]),
                    piece.color, piece.bold, piece.underline};
            };
            for (std::size_t i = 0; i < n;) {
                TextLine& line = _lines.back();
                float room = *_wrap + 0.01f - line.width;
                auto fits = [&](std::size_t count) {
                    return width(slice(i, count)) <= room;
                };
                std::size_t count = 0;
                // First estimate, from the advances: with room for 50 units and 40 pixels per
                // character, 20 and 40 units fit and 60 does not, so count is 2.
                while (i + count < n && (glyphs.x[i + count + 1] - glyphs.x[i]) / MEASURE_SCALE <= room)
                    ++count;
                // Kerning can make the real text narrower or wider than the estimate, so count
                // grows while one more character fits, then shrinks until the slice itself does.
                while (i + count < n && fits(count + 1))
                    ++count;
                while (count > 0 && !fits(count))
                    --count;
                if (count == 0 && !line.pieces.empty()) { // nothing fits beside what is on the line
                    // The retry starts at the same character with the full width; as the line is
                    // empty then, this branch can't repeat for it.
                    _lines.emplace_back();
                    continue;
                }
                count = std::max<std::size_t>(count, 1); // a line takes at least one character
                append({slice(i, count)});
                i += count;
                // The last slice leaves its line open, so the next piece of the word continues
                // beside it.
                if (i < n)
                    _lines.emplace_back();
            }
        }
    }

    const TextFormat& _format;
    std::optional<float> _wrap;
    std::vector<TextLine> _lines;
    std::vector<LinePiece> _pendingSpaces;
    bool _sawContent = false;
};

} // namespace

TextLayout TextLayout::build(const std::vector<TextRun>& runs, const TextFormat& requested,
                             std::optional<float> wrapWidth) {
    TextLayout layout;
    layout._format = requested;
    std::string all;
    for (const auto& run : runs)
        all += run.text;
    // A character the embedded face lacks sends the whole text to the full face, which draws the
    // rest exactly alike.
    layout._format.font = Fonts::familyFor(requested.font, all);
    const TextFormat& format = layout._format;
    if (wrapWidth && *wrapWidth <= 0.0f)
        wrapWidth.reset();
    LineBuilder builder(format, wrapWidth);
    auto items = tokenize(runs);
    for (std::size_t i = 0; i < items.size();) {
        Item& item = items[i];
        builder.markContent();
        if (item.kind == ItemKind::Break) {
            builder.forcedBreak();
            ++i;
        } else if (item.kind == ItemKind::Space) {
            builder.space(item.piece);
            ++i;
        } else {
            std::vector<LinePiece> word;
            // Neighbouring words have no space between them, so they are one word in several
            // styles and are placed together.
            while (i < items.size() && items[i].kind == ItemKind::Word)
                word.push_back(std::move(items[i++].piece));
            builder.word(std::move(word));
        }
    }
    layout._lines = builder.finish();
    for (auto& line : layout._lines) {
        // Spaces at the end of a line take no room.
        while (!line.pieces.empty() &&
               std::all_of(line.pieces.back().text.begin(), line.pieces.back().text.end(),
                           [](char c) { return c == ' '; })) {
            line.width -= pieceWidth(format, line.pieces.back(), MEASURE_SCALE);
            line.pieces.pop_back();
        }
        line.width = std::max(line.width, 0.0f);
        layout._width = std::max(layout._width, line.width);
    }
    // One height serves each line, taken from the regular font at the measuring scale; 1.45 times
    // the size stands in when no font opens.
    TTF_Font* font = Fonts::font(format.font, pixelSize(format, MEASURE_SCALE), false);
    layout._lineHeight = font ? TTF_FontLineSkip(font) / MEASURE_SCALE : format.size * 1.45f;
    return layout;
}

float TextLayout::height() const {
    if (_lines.empty())
        return 0.0f;
    // Leading goes between lines, not after the last: 3 lines of 35 with leading 4 give 113. A
    // strongly negative leading is held at 0.
    float n = static_cast<float>(_lines.size());
    return std::max(0.0f, n * _lineHeight + (n - 1) * _format.leading);
}

TextSize measureText(std::string_view text, const TextFormat& format, std::optional<float> wrapWidth,
                     Markup markup) {
    auto layout = TextLayout::build(parseRichText(text, format, markup), format, wrapWidth);
    return {layout.width(), layout.height(), layout.lineCount()};
}

std::vector<CaretSpot> caretSpots(const TextLayout& layout, std::u32string_view plain) {
    std::vector<CaretSpot> spots(plain.size() + 1);
    CaretSpot pen;
    std::size_t s = 0;
    // Characters the layout left out (spaces at a break, the breaks themselves) stand where the
    // text before them ends; a forced break starts the next line.
    auto skipTo = [&](char32_t c) {
        while (s < plain.size() && plain[s] != c && !(plain[s] == U'\t' && c == U' ')) {
            spots[s] = pen;
            if (plain[s] == U'\n')
                pen = {pen.line + 1, 0.0f};
            ++s;
        }
    };
    for (std::size_t n = 0; n < layout.lines().size(); ++n) {
        bool first = true;
        for (const auto& piece : layout.lines()[n].pieces) {
            Advances glyphs = advancesOf(layout.format(), piece, MEASURE_SCALE);
            for (std::size_t g = 0; g + 1 < glyphs.starts.size(); ++g) {
                std::size_t at = glyphs.starts[g];
                char32_t c = static_cast<unsigned char>(piece.text[at]);
                if (std::size_t len = glyphs.starts[g + 1] - at; len > 1) {
                    c &= 0x3F >> (len - 1);
                    for (std::size_t k = 1; k < len; ++k)
                        c = (c << 6) | (static_cast<unsigned char>(piece.text[at + k]) & 0x3F);
                }
                skipTo(c);
                // Moved to the new line only after skipTo(), so that spaces dropped at the wrap
                // stay on the line before.
                if (first)
                    pen = {static_cast<int>(n), 0.0f};
                first = false;
                if (s < plain.size())
                    spots[s++] = pen;
                pen.x += (glyphs.x[g + 1] - glyphs.x[g]) / MEASURE_SCALE;
            }
        }
    }
    skipTo(U'\0');
    spots[plain.size()] = pen;
    return spots;
}

// Shrinks and never grows: a text that fits on one unwrapped line keeps its size. Otherwise
// proportion gives the first guess, 24 units with a natural width of 300 in 200 giving 16, and
// whole steps down follow because widths at rounded pixel sizes don't shrink in exact proportion.
// It stops at size 1 even if the text is still too wide.
float fittingFontSize(std::string_view text, const TextFormat& format, float width, Markup markup) {
    TextFormat trial = format;
    auto runs = parseRichText(text, format, markup);
    float natural = TextLayout::build(runs, trial, std::nullopt).width();
    if (natural <= width || natural <= 0.0f)
        return format.size;
    trial.size = std::max(1.0f, std::floor(format.size * width / natural));
    while (trial.size > 1.0f && TextLayout::build(runs, trial, std::nullopt).width() > width)
        trial.size -= 1.0f;
    return trial.size;
}

namespace {

// Straight-alpha "over": glyph coverage in colour onto what is already there.
void blendGlyphs(Pixels& out, const SDL_Surface* glyphs, int left, int top, Color color) {
    const auto* base = static_cast<const std::uint8_t*>(glyphs->pixels);
    std::uint8_t cr = static_cast<std::uint8_t>(std::clamp(color.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    std::uint8_t cg = static_cast<std::uint8_t>(std::clamp(color.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    std::uint8_t cb = static_cast<std::uint8_t>(std::clamp(color.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    float alphaScale = std::clamp(color.a, 0.0f, 1.0f);
    for (int y = 0; y < glyphs->h; ++y) {
        int oy = top + y;
        if (oy < 0 || oy >= out.height)
            continue;
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(base + static_cast<std::size_t>(y) * glyphs->pitch);
        for (int x = 0; x < glyphs->w; ++x) {
            int ox = left + x;
            if (ox < 0 || ox >= out.width)
                continue;
            // ARGB8888: coverage is the alpha byte.
            float sa = static_cast<float>(row[x] >> 24) / 255.0f * alphaScale;
            if (sa <= 0.0f)
                continue;
            std::uint8_t* d = &out.rgba[(static_cast<std::size_t>(oy) * out.width + ox) * 4];
            float da = d[3] / 255.0f;
            float oa = sa + da * (1.0f - sa);
            // Dividing by oa undoes the alpha weighting. Over an empty pixel da is 0, so the
            // result is the text colour itself and coverage shows in alpha alone; without the
            // division glyph edges would darken. oa can't be 0 here, because sa is above 0.
            auto mix = [&](std::uint8_t s, std::uint8_t dst) {
                return static_cast<std::uint8_t>(
                    std::clamp((s * sa + dst * da * (1.0f - sa)) / oa, 0.0f, 255.0f));
            };
            d[0] = mix(cr, d[0]);
            d[1] = mix(cg, d[1]);
            d[2] = mix(cb, d[2]);
            d[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
}

// Writes the colour, alpha included, over what is there instead of blending; the loop bounds clip
// the rectangle to the image.
void fillPixels(Pixels& out, int left, int top, int width, int height, Color color) {
    std::uint8_t c[4] = {static_cast<std::uint8_t>(std::clamp(color.r, 0.0f, 1.0f) * 255.0f + 0.5f),
                         static_cast<std::uint8_t>(std::clamp(color.g, 0.0f, 1.0f) * 255.0f + 0.5f),
                         static_cast<std::uint8_t>(std::clamp(color.b, 0.0f, 1.0f) * 255.0f + 0.5f),
                         static_cast<std::uint8_t>(std::clamp(color.a, 0.0f, 1.0f) * 255.0f + 0.5f)};
    for (int y = std::max(top, 0); y < std::min(top + height, out.height); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, out.width); ++x)
            std::copy_n(c, 4, &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4]);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

} // namespace

// The first line of a band takes its full height and each further one a step. With line height 35,
// leading 5, scale 2 and 2048 pixels, the step is 80 and the room 1974, so 24 lines fit after the
// first, giving 25.
std::size_t linesPerBand(const TextLayout& layout, float pixelScale, int maxPixelHeight) {
    float step = (layout.lineHeight() + layout.format().leading) * std::max(pixelScale, 0.01f);
    if (step <= 0.0f)
        return layout.lines().size();
    // Each band also needs its own line's full height and the margins.
    float room = static_cast<float>(maxPixelHeight) - 4.0f - layout.lineHeight() * pixelScale;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(room / step)) + 1);
}

Result<RasterText> rasterizeText(const TextLayout& layout, float pixelScale, float boxWidth,
                                 std::size_t firstLine, std::size_t lineCount) {
    const TextFormat& format = layout.format();
    firstLine = std::min(firstLine, layout.lines().size());
    // Compared by subtraction, so a huge lineCount can't overflow firstLine + lineCount.
    std::size_t endLine =
        layout.lines().size() - firstLine < lineCount ? layout.lines().size() : firstLine + lineCount;
    pixelScale = std::max(pixelScale, 0.01f);
    int size = pixelSize(format, pixelScale);
    TTF_Font* regular = Fonts::font(format.font, size, false);
    if (!regular)
        return Error{std::string("text: cannot open font ") + format.font};
    float box = std::max(boxWidth, layout.width());
    // Line breaks were measured at another resolution: a line may come out a little wider here.
    int widest = 0;
    // Runs over all lines and not just the band, so bands painted with the same scale and box
    // share one width.
    for (const auto& line : layout.lines()) {
        int w = 0;
        for (const auto& piece : line.pieces) {
            int pw = 0, ph = 0;
            TTF_Font* font = Fonts::font(format.font, size, piece.bold);
            if (font && !piece.text.empty())
                TTF_SizeUTF8(font, piece.text.c_str(), &pw, &ph);
            w += pw;
        }
        widest = std::max(widest, w);
    }
    RasterText out;
    out.pixelScale = pixelScale;
    // The 2 is a margin of one pixel on either side; x and top start at 1 to match.
    out.pixels.width = std::max({1, static_cast<int>(std::ceil(box * pixelScale)), widest}) + 2;
    float bandLines = static_cast<float>(endLine - firstLine);
    float bandHeight = std::max(0.0f, bandLines * layout.lineHeight() + (bandLines - 1) * format.leading);
    out.top = static_cast<float>(firstLine) * (layout.lineHeight() + format.leading);
    out.pixels.height = std::max(1, static_cast<int>(std::ceil(bandHeight * pixelScale)) + 2);
    out.pixels.rgba.assign(static_cast<std::size_t>(out.pixels.width) * out.pixels.height * 4, 0);
    int ascent = TTF_FontAscent(regular);
    int underlineThickness = std::max(1, static_cast<int>(std::lround(size / 16.0f)));
    float lineStep = (layout.lineHeight() + format.leading) * pixelScale;
    for (std::size_t n = firstLine; n < endLine; ++n) {
        const TextLine& line = layout.lines()[n];
        // Widths at this resolution, for alignment.
        std::vector<int> widths;
        int lineWidth = 0;
        for (const auto& piece : line.pieces) {
            int w = 0, h = 0;
            TTF_Font* font = Fonts::font(format.font, size, piece.bold);
            if (font && !piece.text.empty())
                TTF_SizeUTF8(font, piece.text.c_str(), &w, &h);
            widths.push_back(w);
            lineWidth += w;
        }
        float free = box * pixelScale - static_cast<float>(lineWidth);
        int x = 1;
        if (format.align == HAlign::Centre)
            x += static_cast<int>(std::floor(free / 2));
        else if (format.align == HAlign::Right)
            x += static_cast<int>(std::floor(free));
        // Rounded from the line's place in the band and not by adding rounded steps, so errors
        // don't pile up: with a step of 40.4 the tops are 1, 41 and 82.
        int top = 1 + static_cast<int>(std::lround(static_cast<float>(n - firstLine) * lineStep));
        for (std::size_t i = 0; i < line.pieces.size(); ++i) {
            const LinePiece& piece = line.pieces[i];
            TTF_Font* font = Fonts::font(format.font, size, piece.bold);
            bool blank = std::all_of(piece.text.begin(), piece.text.end(), [](char c) { return c == ' '; });
            if (font && !blank) {
                // The white doesn't reach the output: blendGlyphs() takes the colour from the
                // piece and reads the surface as 32-bit pixels with alpha in the top byte, hence
                // the format test.
                std::unique_ptr<SDL_Surface, SurfaceDeleter> glyphs(
                    TTF_RenderUTF8_Blended(font, piece.text.c_str(), SDL_Color{255, 255, 255, 255}));
                if (glyphs && glyphs->format->format == SDL_PIXELFORMAT_ARGB8888)
                    blendGlyphs(out.pixels, glyphs.get(), x, top, piece.color);
            }
            // Stands outside the glyph branch, so blank pieces are underlined too and the line
            // runs on between words.
            if (piece.underline)
                fillPixels(out.pixels, x, top + ascent + underlineThickness + 1, widths[i],
                           underlineThickness, piece.color);
            x += widths[i];
        }
    }
    return out;
}

} // namespace engine
