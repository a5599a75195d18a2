// Rich text: the small HTML subset labels understand - <font color="#RRGGBB"> (single or
// double quotes), <b>, <u>, <br> and "\n" - parsed into styled runs. Unknown tags show nothing.
#pragma once

#include "engine/text/TextFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Markup { Html, Plain };

struct TextRun {
    std::string text; // UTF-8, no line breaks
    Color color;
    bool bold = false;
    bool underline = false;
    bool lineBreak = false; // a forced break before this run (text empty)

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

[[nodiscard]] std::vector<TextRun> parseRichText(std::string_view text, const TextFormat& base,
                                                 Markup markup = Markup::Html);
// The text a reader sees: tags removed, breaks as "\n".
[[nodiscard]] std::string plainText(const std::vector<TextRun>& runs);

} // namespace engine
