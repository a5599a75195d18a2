// Label markup and layout on arbitrary bytes (content texts, names and posts from the server,
// typed text): parsing, wrapping, measuring and rasterising must not fail or lose text. The
// first byte picks the wrap width and the markup mode.
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Raster work grows with the text; longer inputs are laid out but not drawn.
constexpr std::size_t MAX_RASTER_BYTES = 600;

// Layout breaks lines at spaces and tabs and draws a tab as a space.
std::string withoutBreaksOrSpaces(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t control = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const engine::Markup markup = (control & 0x80) ? engine::Markup::Plain : engine::Markup::Html;
    engine::TextFormat format;
    format.size = 12.0f + static_cast<float>(control & 0x0F) * 3.0f;
    const std::optional<float> wrapWidth =
        (control & 0x70) == 0 ? std::nullopt
                              : std::optional<float>(static_cast<float>(control & 0x70) * 2.0f);

    const auto runs = engine::parseRichText(text, format, markup);
    const auto layout = engine::TextLayout::build(runs, format, wrapWidth);
    std::string laidOut;
    for (const auto& line : layout.lines())
        for (const auto& piece : line.pieces)
            laidOut += piece.text;
    // Wrapping only moves text between lines; it never drops or adds any.
    if (withoutBreaksOrSpaces(laidOut) != withoutBreaksOrSpaces(engine::plainText(runs)))
        std::abort();

    const engine::TextSize measured = engine::measureText(text, format, wrapWidth, markup);
    if (measured.lines != layout.lineCount())
        std::abort();
    if (wrapWidth) {
        const float fitting = engine::fittingFontSize(text, format, *wrapWidth, markup);
        if (!(fitting > 0.0f && fitting <= format.size))
            std::abort();
    }
    if (text.size() <= MAX_RASTER_BYTES && layout.lineCount() > 0) {
        const std::size_t band = engine::linesPerBand(layout, 1.5f, 2048);
        if (band == 0 || !engine::rasterizeText(layout, 1.5f, layout.width(), 0, band))
            std::abort();
    }
    return 0;
}
