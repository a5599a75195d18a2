// PostText: how the boards set learners' texts. Posts, replies and messages are plain text (markup
// a learner types shows as typed), in a theme format whose lines stand a fixed pitch apart, since
// the rows are sized by their line count.
#pragma once

#include "engine/text/TextFormat.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class StyleRegistry;
}

namespace app {

class PostText {
public:
    PostText() = delete;

    // A copy of the theme's `formatName`, top-aligned, at `size` with lines `pitch` apart.
    [[nodiscard]] static std::shared_ptr<engine::TextFormat>
    format(const engine::StyleRegistry& styles, std::string_view formatName, float size, float pitch);
    // Lines the text takes wrapped at `width`; at least one.
    [[nodiscard]] static int lineCount(std::string_view text, const engine::TextFormat& format, float width);
    // A row that grows with its text: `base` for one line, `pitch` more for each further line up to
    // `maxExtraLines` of them.
    [[nodiscard]] static float growingHeight(float base, float pitch, int lines,
                                             int maxExtraLines = std::numeric_limits<int>::max());
    // The text as its first `lines` wrapped lines show it, each ending in a break but the last.
    [[nodiscard]] static std::string firstLines(std::string_view text, const engine::TextFormat& format,
                                                float width, int lines);
    // Nothing but spaces and line breaks (or nothing at all).
    [[nodiscard]] static bool isBlank(std::string_view text);
    // Characters (code points) of UTF-8 text.
    [[nodiscard]] static std::size_t characterCount(std::string_view text);
    // Whether `text` holds `search`, letters of the Latin alphabet in either case.
    [[nodiscard]] static bool contains(std::string_view text, std::string_view search);
};

} // namespace app
