/*
 * Sets and measures the plain text of posts, replies and messages. The line-based helpers all need
 * the same format and width as the label that shows the text, because a row's height is worked out
 * from the wrapped line count before anything is drawn. The other helpers look only at the bytes
 * of the UTF-8 string, without any layout.
 */
#include "src/view/comm/PostText.h"

#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/StyleRegistry.h"

#include <algorithm>
#include <cctype>

namespace app {

std::shared_ptr<engine::TextFormat> PostText::format(const engine::StyleRegistry& styles,
                                                     std::string_view formatName, float size, float pitch) {
    auto theme = styles.format(formatName);
    // Works on a copy, so the theme's shared format keeps its own size and leading; an unknown
    // name falls back to a default format.
    auto format = std::make_shared<engine::TextFormat>(theme ? *theme : engine::TextFormat{});
    format->size = size;
    format->verticalAlign = engine::VAlign::Top;
    format->leading = 0.0f;
    // The natural line height is measured with the leading still at 0, and the difference makes up
    // the pitch. A natural height of 30 with a pitch of 26 gives a leading of -4.
    format->leading = pitch - engine::TextLayout::build({}, *format, std::nullopt).lineHeight();
    return format;
}

int PostText::lineCount(std::string_view text, const engine::TextFormat& format, float width) {
    return std::max(1, engine::measureText(text, format, width, engine::Markup::Plain).lines);
}

float PostText::growingHeight(float base, float pitch, int lines, int maxExtraLines) {
    // With base 190 and pitch 26, 3 lines give 190 + 2 x 26 = 242. Zero lines count as one.
    return base + static_cast<float>(std::clamp(lines - 1, 0, maxExtraLines)) * pitch;
}

std::string PostText::firstLines(std::string_view text, const engine::TextFormat& format, float width,
                                 int lines) {
    auto layout =
        engine::TextLayout::build(engine::parseRichText(text, format, engine::Markup::Plain), format, width);
    // Text that fits comes back untouched, with its own breaks. Only longer text is rebuilt from
    // the laid-out pieces.
    if (layout.lineCount() <= lines)
        return std::string(text);
    std::string shown;
    for (int i = 0; i < lines; ++i) {
        if (i > 0)
            shown += '\n';
        for (const auto& piece : layout.lines()[static_cast<std::size_t>(i)].pieces)
            shown += piece.text;
    }
    return shown;
}

bool PostText::isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::size_t PostText::characterCount(std::string_view text) {
    // Counts the bytes that do not have the form 10xxxxxx, since in UTF-8 those only continue a
    // character.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool PostText::contains(std::string_view text, std::string_view search) {
    auto folded = [](char c) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which UTF-8 bytes can be.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    auto found = std::search(text.begin(), text.end(), search.begin(), search.end(),
                             [&](char a, char b) { return folded(a) == folded(b); });
    return found != text.end();
}

} // namespace app
