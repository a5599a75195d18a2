/*
 * Places a prefix, an underlined field and a suffix in rows of a fixed width. Positions come from
 * measuring the texts separately, not from the labels that show them. The layout runs in reading
 * order: where the prefix ends decides where the field starts, and the field's end decides where
 * the suffix goes. It then rebuilds the underline images and works out the total height. This
 * happens once at construction and again when setAnswer brings a different text.
 */
#include "src/component/BlockAnswerLine.h"

#include "engine/display/Image.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/component/PracticeKit.h"

#include <algorithm>

namespace app {

namespace {

constexpr const char* UNDERLINE_PICTURE = "prt_answerLine";
constexpr float UNDERLINE_HEIGHT = 12.0f;
// A space is about this part of the font size wide.
constexpr float SPACE_PART = 0.3f;

// Stays all zero for empty text, so lines == 0 tells the layout that a part takes no row.
struct Measured {
    float lastLineWidth = 0.0f;
    float height = 0.0f;
    int lines = 0;
};

// Without a wrap width the text is broken only at its own line breaks, which gives its natural
// width.
Measured measure(const std::string& text, const engine::TextFormat& format, std::optional<float> wrap) {
    if (text.empty())
        return {};
    auto layout =
        engine::TextLayout::build(engine::parseRichText(text, format, engine::Markup::Plain), format, wrap);
    return {layout.lines().empty() ? 0.0f : layout.lines().back().width, layout.height(), layout.lineCount()};
}

engine::Label& addText(engine::Node& parent, engine::UiContext& ui, const std::string& name) {
    auto& label = parent.emplaceChild<engine::Label>(ui, std::string(), "dark-font-style");
    label.setName(name);
    label.format().color = engine::Color::fromRgb(practice::DARK_TEXT);
    label.format().verticalAlign = engine::VAlign::Top;
    label.setWordWrap(engine::WordWrap::Yes);
    return label;
}

} // namespace

BlockAnswerLine::BlockAnswerLine(engine::UiContext& ui, const std::string& prefix, const std::string& suffix,
                                 const std::string& roomText, float width)
    : Node("answerLine")
    , _ui(ui)
    , _roomText(roomText)
    , _width(width) {
    setTouchable(false);
    _underlines = &emplaceChild<engine::Node>("underlines");
    _prefix = &addText(*this, ui, "prefix");
    _prefix->setText(prefix, engine::Markup::Plain);
    _answer = &addText(*this, ui, "answer");
    _answer->format().color = engine::Color::fromRgb(practice::KEY_COLOR);
    _suffix = &addText(*this, ui, "suffix");
    _suffix->setText(suffix, engine::Markup::Plain);
    layout();
}

void BlockAnswerLine::setAnswer(const std::string& text) {
    // An unchanged text skips the layout, which would throw away and rebuild the underlines.
    if (text == _answerText)
        return;
    _answerText = text;
    _answer->setText(text, engine::Markup::Plain);
    layout();
}

void BlockAnswerLine::layout() {
    const engine::TextFormat& textFormat = _prefix->format();
    // One syllable is measured instead of the prefix so that a row has a height even when the
    // prefix is empty. The same step serves the prefix, the answer and the underlines.
    const float rowStep = measure("가", textFormat, std::nullopt).height + textFormat.leading;

    // The leading text wraps in the row; the field starts where its last line ends.
    const Measured prefix = measure(_prefix->text(), textFormat, _width);
    _prefix->setWidth(_width);
    _prefix->setPosition(0, 0);
    // Line ends drop their spaces when measured; the one the leading text ends with stays.
    const bool spaced = !_prefix->text().empty() && _prefix->text().back() == ' ';
    float x = prefix.lastLineWidth + (spaced ? textFormat.size * SPACE_PART : 0.0f);
    // The top of the prefix's last row: three lines give two steps down, while one line or an
    // empty prefix gives 0.
    float rowY = rowStep * static_cast<float>(std::max(0, prefix.lines - 1));

    // The room: the longer of the correct answer and what is chosen, both on one line.
    const engine::TextFormat& answerFormat = _answer->format();
    // A correct answer 180 wide and a chosen one 90 wide give 180 + 16 = 196. The field grows only
    // once the chosen text is wider than the correct one.
    const float room = std::max(measure(_roomText, answerFormat, std::nullopt).lastLineWidth,
                                measure(_answerText, answerFormat, std::nullopt).lastLineWidth) +
                       FIELD_PADDING;
    std::vector<std::pair<engine::Vec2, float>> underlines; // start and length, one per row
    float answerEnd = 0.0f;
    if (x + room <= _width) {
        _answer->setWidth(std::nullopt);
        _answer->setPosition(x, rowY);
        underlines.push_back({{x, rowY}, room});
        answerEnd = x + room;
    } else {
        // A new row; an answer wider than the row wraps within it.
        rowY += prefix.lines > 0 ? rowStep : 0.0f;
        _answer->setPosition(0, rowY);
        if (room <= _width) {
            _answer->setWidth(std::nullopt);
            underlines.push_back({{0, rowY}, room});
            answerEnd = room;
        } else {
            // With a row 400 wide and an answer wrapping to two lines, the last of them 150 wide,
            // the underlines are 400 and 166 long and the suffix may start at 166 on the second
            // row.
            _answer->setWidth(_width);
            // Before anything is chosen the rows the correct answer will take are underlined.
            const std::string& longer = _answerText.size() >= _roomText.size() ? _answerText : _roomText;
            const Measured wrapped = measure(longer, answerFormat, _width);
            // At least one pass, because the last underline is read after the loop.
            for (int line = 0; line < std::max(1, wrapped.lines); ++line) {
                const bool last = line >= wrapped.lines - 1;
                const float length = last ? std::min(_width, wrapped.lastLineWidth + FIELD_PADDING) : _width;
                underlines.push_back({{0, rowY + rowStep * static_cast<float>(line)}, length});
            }
            // Moves to the answer's last row, where the suffix is tried next.
            rowY += rowStep * static_cast<float>(std::max(0, wrapped.lines - 1));
            answerEnd = underlines.back().second;
        }
    }

    // The trailing text follows the field, or starts the next row.
    float bottom = rowY + rowStep;
    const Measured suffixOnOneLine = measure(_suffix->text(), textFormat, std::nullopt);
    if (suffixOnOneLine.lines > 0) {
        // A suffix that has its own line break also goes to the next row, since its later lines
        // would otherwise start under the field instead of at the left edge.
        if (answerEnd + suffixOnOneLine.lastLineWidth <= _width && suffixOnOneLine.lines == 1) {
            _suffix->setWidth(std::nullopt);
            _suffix->setPosition(answerEnd, rowY);
        } else {
            _suffix->setWidth(_width);
            _suffix->setPosition(0, rowY + rowStep);
            bottom = rowY + rowStep + measure(_suffix->text(), textFormat, _width).height;
        }
    }

    _underlines->removeAllChildren();
    if (auto region = _ui.styles.picture(UNDERLINE_PICTURE)) {
        for (const auto& [at, length] : underlines) {
            auto& line = _underlines->emplaceChild<engine::Image>(*region);
            line.setSize(length, UNDERLINE_HEIGHT);
            // The underline is centred on the row's bottom edge. With a row step of 40 the first
            // one covers 34 to 46, which is why half its height is added to the total below.
            line.setPosition(at.x, at.y + rowStep - UNDERLINE_HEIGHT / 2);
        }
    }
    const float height = bottom + UNDERLINE_HEIGHT / 2;
    // Reports a resize only when the height differs, so choosing a block that leaves the rows as
    // they were sends no notice.
    if (height != _height) {
        _height = height;
        notifyResized();
    }
}

} // namespace app
