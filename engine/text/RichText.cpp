/*
 * Turns label text into styled runs in one left-to-right pass. The scanner cuts the input into
 * tags, entities, breaks and plain stretches and feeds them to a Parser, which gathers text until
 * the style may change and then emits it as a run. The parser keeps a stack of open tags beside a
 * stack of the styles they produce, so tags closed out of order still leave the others in force.
 * Text must be flushed before either stack moves, since a run takes the style on top at that
 * moment.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace engine {

namespace {

struct Style {
    Color color;
    bool bold = false;
    bool underline = false;
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Accepts exactly six hex digits, with or without the "#"; anything else gives no colour, and
// openFont() then keeps the current one. The alpha comes from the caller.
std::optional<Color> parseHexColor(std::string_view value, float alpha) {
    if (!value.empty() && value.front() == '#')
        value.remove_prefix(1);
    if (value.size() != 6)
        return std::nullopt;
    std::uint32_t rgb = 0;
    for (char c : value) {
        int digit = std::isdigit(static_cast<unsigned char>(c))
                        ? c - '0'
                        : (std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10 : -1);
        if (digit < 0)
            return std::nullopt;
        rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return Color::fromRgb(rgb, alpha);
}

// The value of attribute `name` in the inside of a tag, quoted with ' or " (or bare).
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    // The search runs on a lowered copy of equal length, so its offsets also fit `tag`, from which
    // the value is taken with its case intact.
    std::string lowered = lower(tag);
    std::size_t at = 0;
    while ((at = lowered.find(name, at)) != std::string::npos) {
        std::size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ')
            ++p;
        if (p >= tag.size() || tag[p] != '=') {
            at = p;
            continue;
        }
        ++p;
        while (p < tag.size() && tag[p] == ' ')
            ++p;
        if (p >= tag.size())
            return std::nullopt;
        char quote = tag[p];
        if (quote == '"' || quote == '\'') {
            std::size_t end = tag.find(quote, p + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            return std::string(tag.substr(p + 1, end - p - 1));
        }
        std::size_t end = tag.find_first_of(" /", p);
        return std::string(tag.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p));
    }
    return std::nullopt;
}

// Decodes the common entities; anything else stays as written.
std::size_t decodeEntity(std::string_view text, std::size_t at, std::string& out) {
    // Matched on the raw text and not on decoded output, so an ampersand that came out of an
    // entity can't start another one.
    static constexpr std::pair<std::string_view, std::string_view> ENTITIES[] = {
        {"&lt;", "<"},    {"&gt;", ">"},   {"&amp;", "&"},
        {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", "\xC2\xA0"}};
    for (const auto& [name, value] : ENTITIES) {
        if (text.substr(at, name.size()) == name) {
            out += value;
            return name.size();
        }
    }
    // Consumes just the ampersand; the caller goes on with the next character as ordinary text.
    out += '&';
    return 1;
}

class Parser {
public:
    Parser(const TextFormat& base)
        : _styles{Style{base.color, base.bold, base.underline}} {}

    void text(std::string_view chunk) { _pending += chunk; }
    void lineBreak() {
        flush();
        _runs.push_back(TextRun{{}, current().color, current().bold, current().underline, true});
    }
    void openFont(std::optional<Color> color) {
        flush();
        Style s = current();
        // A font tag without a usable colour is still pushed, so that its closing tag has an entry
        // to remove.
        if (color)
            s.color = *color;
        _styles.push_back(s);
        _kinds.push_back('f');
    }
    void open(char kind) {
        flush();
        Style s = current();
        if (kind == 'b')
            s.bold = true;
        if (kind == 'u')
            s.underline = true;
        _styles.push_back(s);
        _kinds.push_back(kind);
    }
    // Closes the innermost open tag of this kind; a stray closing tag changes nothing.
    void close(char kind) {
        auto it = std::find(_kinds.rbegin(), _kinds.rend(), kind);
        if (it == _kinds.rend())
            return;
        flush();
        // Turns the reverse iterator into a forward index: with tags b, f, u open, closing b gives
        // distance 1 and index 0, so _kinds[0] and _styles[1] go.
        auto index = static_cast<std::size_t>(std::distance(it, _kinds.rend()) - 1);
        _kinds.erase(_kinds.begin() + static_cast<std::ptrdiff_t>(index));
        _styles.erase(_styles.begin() + static_cast<std::ptrdiff_t>(index) + 1);
        // Later styles were derived from the removed one; rebuild them from the remaining tags.
        rebuild();
    }
    std::vector<TextRun> finish() {
        flush();
        return std::move(_runs);
    }
    [[nodiscard]] const Style& current() const { return _styles.back(); }

private:
    void rebuild() {
        std::vector<Style> rebuilt{_styles.front()};
        for (std::size_t i = 0; i < _kinds.size(); ++i) {
            Style s = rebuilt.back();
            if (_kinds[i] == 'b')
                s.bold = true;
            if (_kinds[i] == 'u')
                s.underline = true;
            // The colour of a font tag isn't stored elsewhere, so it is read from the old entry at
            // the same place; close() has already aligned the two lists. Bold and underline follow
            // from the kind alone.
            if (_kinds[i] == 'f')
                s.color = _styles[i + 1].color;
            rebuilt.push_back(s);
        }
        _styles = std::move(rebuilt);
    }
    void flush() {
        if (_pending.empty())
            return;
        const Style& s = current();
        // Equal neighbours merge: an empty bold tag between two letters still leaves both in one
        // run. A break is never extended, which keeps its text empty.
        if (!_runs.empty() && !_runs.back().lineBreak && _runs.back().color == s.color &&
            _runs.back().bold == s.bold && _runs.back().underline == s.underline)
            _runs.back().text += _pending;
        else
            _runs.push_back(TextRun{_pending, s.color, s.bold, s.underline, false});
        _pending.clear();
    }

    // The base style comes first and then one entry per open tag, so _styles[i + 1] belongs to
    // _kinds[i] and the stacks differ in size by one.
    std::vector<Style> _styles;
    std::vector<char> _kinds;
    std::vector<TextRun> _runs;
    std::string _pending;
};

void handleTag(Parser& parser, std::string_view inside, float alpha) {
    bool closing = !inside.empty() && inside.front() == '/';
    // Without this the name would end at the leading slash and come out empty.
    if (closing)
        inside.remove_prefix(1);
    std::size_t nameEnd = inside.find_first_of(" /\t");
    std::string name = lower(inside.substr(0, nameEnd));
    // `closing` is not consulted here, so the opening, self-closed and closing forms each give one
    // break.
    if (name == "br") {
        parser.lineBreak();
    } else if (name == "b" || name == "strong") {
        closing ? parser.close('b') : parser.open('b');
    } else if (name == "u") {
        closing ? parser.close('u') : parser.open('u');
    } else if (name == "font") {
        if (closing) {
            parser.close('f');
        } else {
            auto value = attribute(inside, "color");
            parser.openFont(value ? parseHexColor(*value, alpha) : std::nullopt);
        }
    }
    // Any other tag (content markup such as <r> or </f>) is dropped.
}

} // namespace

std::vector<TextRun> parseRichText(std::string_view text, const TextFormat& base, Markup markup) {
    Parser parser(base);
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Carriage returns are dropped in both modes, so a CR LF pair makes one break.
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '\n') {
            parser.lineBreak();
            ++i;
            continue;
        }
        if (markup == Markup::Html && c == '<') {
            std::size_t end = text.find('>', i + 1);
            std::size_t nextOpen = text.find('<', i + 1);
            // A tag starts with a letter or "/": "3 < 5" is text.
            bool tagLike = i + 1 < text.size() &&
                           (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '/');
            // The tag must end before another "<" opens: a "<b" followed by a second "<" ahead of
            // any ">" stays text, and scanning resumes at that second "<".
            if (tagLike && end != std::string_view::npos &&
                (nextOpen == std::string_view::npos || end < nextOpen)) {
                handleTag(parser, text.substr(i + 1, end - i - 1), base.color.a);
                i = end + 1;
                continue;
            }
        }
        if (markup == Markup::Html && c == '&') {
            std::string decoded;
            i += decodeEntity(text, i, decoded);
            parser.text(decoded);
            continue;
        }
        // Starts one past i, so a "<" that proved to be text is taken along and the loop moves on.
        std::size_t next = text.find_first_of(markup == Markup::Html ? "<&\n\r" : "\n\r", i + 1);
        if (next == std::string_view::npos)
            next = text.size();
        parser.text(text.substr(i, next - i));
        i = next;
    }
    return parser.finish();
}

std::string plainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& run : runs) {
        if (run.lineBreak)
            out += '\n';
        out += run.text;
    }
    return out;
}

} // namespace engine
