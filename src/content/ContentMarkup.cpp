/*
 * Cuts, strips and rewrites marked-up strings. The functions keep no state between calls: they
 * read the given text and return new strings, so the input is left as it was. The colour
 * converters run replaceAll over a copy once per mark, while convertDescription walks the text
 * once because it must remember whether a key span is open. Text that is to be both escaped and
 * coloured has to go through escapeHtml first, or the inserted tags would be escaped as well.
 */
#include "src/content/ContentMarkup.h"

#include <cstdio>

namespace app {

namespace {

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty string is found at each position and the loop
// would not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

} // namespace

std::vector<std::string> ContentMarkup::split(std::string_view list, char marker) {
    std::vector<std::string> pieces;
    std::size_t start = list.find(marker);
    while (start != std::string_view::npos) {
        std::size_t next = list.find(marker, start + 1);
        // With "x#ab#c" the first marker is at 1 and the next at 4, so the piece is substr(2, 2),
        // "ab". The last piece passes npos as its length and takes the rest, "c". Two markers in a
        // row give an empty piece.
        pieces.emplace_back(list.substr(start + 1, next == std::string_view::npos ? next : next - start - 1));
        start = next;
    }
    return pieces;
}

std::vector<std::string> ContentMarkup::splitItems(std::string_view list) {
    return split(list, '#');
}

std::vector<std::string> ContentMarkup::splitNotes(std::string_view list) {
    return split(list, '$');
}

MarkedExample ContentMarkup::readMark(std::string_view item) {
    if (!item.empty() && (item.front() == 'O' || item.front() == 'X'))
        return {std::string(item.substr(1)), item.front() == 'O' ? ExampleMark::Right : ExampleMark::Wrong};
    return {std::string(item), ExampleMark::None};
}

std::string ContentMarkup::fontOpenTag(std::uint32_t color) {
    char tag[32];
    // The mask drops bits above the six colour digits, so 0xFF123456 prints as #123456. That fixes
    // the tag at 22 characters, which fit the buffer with their terminator.
    std::snprintf(tag, sizeof tag, "<font color=\"#%06X\">", color & 0xFFFFFFu);
    return tag;
}

std::string ContentMarkup::convertColors(std::string_view text, std::uint32_t keyColor,
                                         std::uint32_t focusColor) {
    std::string result(text);
    replaceAll(result, "<b>", fontOpenTag(keyColor));
    replaceAll(result, "<r>", fontOpenTag(focusColor));
    // "</f>" does not match inside "</font>", whose fourth character is "o", so closing tags
    // already in the text stay whole.
    replaceAll(result, "</f>", "</font>");
    return result;
}

std::string ContentMarkup::convertDescription(std::string_view text) {
    constexpr std::string_view KEY = "<b>", FOCUS = "<r>", END = "</f>";
    std::string result;
    result.reserve(text.size());
    bool bold = false;
    // Spans do not nest: any mark ends the key span that is open.
    auto closeBold = [&] {
        // An "</f>" that ends a focus span, or stands alone, finds `bold` false and adds nothing:
        // "<b>a<r>b</f>c" becomes "<b>a</b>bc".
        if (bold)
            result += "</b>";
        bold = false;
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(KEY)) {
            closeBold();
            result += KEY;
            bold = true;
            i += KEY.size();
        } else if (rest.starts_with(FOCUS)) {
            closeBold();
            i += FOCUS.size();
        } else if (rest.starts_with(END)) {
            closeBold();
            i += END.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

std::string ContentMarkup::bracesToColor(std::string_view text, std::uint32_t color) {
    std::string result(text);
    replaceAll(result, "{", fontOpenTag(color));
    replaceAll(result, "}", "</font>");
    return result;
}

std::string ContentMarkup::blockWithBraces(std::string_view text) {
    auto open = text.find('{');
    auto close = text.rfind('}');
    // Rejects a "}" that stands before the "{", as in "a} {b". Otherwise the block spans all
    // between the outer braces: "{am} or {is}" is one block.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return {};
    return std::string(text.substr(open, close - open + 1));
}

std::string ContentMarkup::blockText(std::string_view text) {
    return withoutBraces(blockWithBraces(text));
}

std::string ContentMarkup::withoutBraces(std::string_view text) {
    std::string result;
    for (char c : text)
        if (c != '{' && c != '}')
            result += c;
    return result;
}

std::string ContentMarkup::escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the "&" of an entity just written is not escaped again. A second
    // call on the result would do so and turn "&lt;" into "&amp;lt;".
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace app
