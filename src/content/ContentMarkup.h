// The inline markup shared by every content text: "#" item lists, "$" note lists, "O"/"X"
// example marks, <b>/<r> ... </f> highlights turned into colour spans, and braces around the
// expression under test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class ExampleMark { None, Right, Wrong };

struct MarkedExample {
    std::string text; // without its mark letter
    ExampleMark mark = ExampleMark::None;
};

class ContentMarkup {
public:
    // The pieces of a list that `marker` starts each piece of; text before the first marker
    // belongs to no piece. The content checker splits its lists with this too.
    static std::vector<std::string> split(std::string_view list, char marker);
    // Items of a "#" list; text before the first "#" belongs to no item. A line break that ends
    // an item stays in it.
    static std::vector<std::string> splitItems(std::string_view list);
    // Notes of a "$" list, the same rule with "$".
    static std::vector<std::string> splitNotes(std::string_view list);
    // A leading "O" or "X" marks the example right or wrong and is removed.
    static MarkedExample readMark(std::string_view item);
    // <b> -> a span of keyColor, <r> -> a span of focusColor, </f> -> end of span. A span left
    // open runs to the end of the text. Colours are 0xRRGGBB.
    static std::string convertColors(std::string_view text, std::uint32_t keyColor, std::uint32_t focusColor);
    // A description for the rich-text renderer, which knows <b> but neither <r> nor </f>: a key span
    // is bold up to its </f> (or the end), a focus span reads as plain text.
    static std::string convertDescription(std::string_view text);
    // "{...}" -> colour span (the game's highlight of the expression under test).
    static std::string bracesToColor(std::string_view text, std::uint32_t color);
    // The block from the first "{" to the last "}", braces kept; empty when there is none.
    static std::string blockWithBraces(std::string_view text);
    // The same without its braces.
    static std::string blockText(std::string_view text);
    // The text with every "{" and "}" dropped (the sentence as the learner reads it).
    static std::string withoutBraces(std::string_view text);
    static std::string fontOpenTag(std::uint32_t color);
    // Content text made safe to hand to the rich-text renderer as plain words: "<", ">" and "&"
    // become entities.
    static std::string escapeHtml(std::string_view text);
};

} // namespace app
