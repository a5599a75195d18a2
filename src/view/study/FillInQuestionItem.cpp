/*
 * Builds one dialogue question as a column of rows and shows the chosen options in its blanks. A
 * row works out its own height from its wrapped text, and layoutRows() then stacks the rows under
 * the head and the picture, so it has to run again after a filling changes. A blank's number is
 * the key throughout: it indexes the stored answers and the rows with blanks, and it is what a tap
 * hands to onRowTapped.
 */
#include "src/view/study/FillInQuestionItem.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "src/component/PracticeKit.h"
#include "src/content/ContentMarkup.h"

#include <algorithm>

namespace app {

namespace {

constexpr float BADGE_SIZE = 50.0f;
// Rows without a badge start their text here too, so the lines stay aligned.
constexpr float TEXT_X = 62.0f;
constexpr float ROW_GAP = 10.0f;
constexpr const char* PICTURE = "grammar_1_3(2)";
constexpr std::uint32_t PICKED_ROW = 0xE3F6F8;
constexpr const char* NO_BREAK_SPACE = "\xC2\xA0";

// Null means that the row gets no badge.
const char* badgeOf(FillInItem::Speaker speaker) {
    switch (speaker) {
    case FillInItem::Speaker::A:
        return "prt_txt_a";
    case FillInItem::Speaker::B:
        return "prt_txt_b";
    case FillInItem::Speaker::None:
        return nullptr;
    }
    return nullptr;
}

// One line of the dialogue: its badge, then its text with the blank in the highlight colour.
class FillInRow final : public engine::Button {
public:
    FillInRow(engine::UiContext& ui, const FillInItem::Line& line, float width)
        : Button(ui)
        , _line(line)
        , _width(width) {
        setName(line.blank >= 0 ? "blankRow" + std::to_string(line.blank) : "row");
        _highlight = &_face->emplaceChild<engine::Quad>(width, 1.0f, engine::Color::fromRgb(PICKED_ROW));
        _highlight->setVisible(false);
        if (const char* badge = badgeOf(line.speaker))
            _badge = practice::addPicture(*_face, ui, badge, "badge");
        _text = &_face->emplaceChild<engine::Label>(ui, std::string(), "large-dark-font-style");
        _text->setName("text");
        _text->format().color = engine::Color::fromRgb(practice::DARK_TEXT);
        _text->format().verticalAlign = engine::VAlign::Top;
        _text->setWordWrap(engine::WordWrap::Yes);
        _text->setWidth(width - TEXT_X);
        showFilling(FillInItem::BLANK_SPACES);
        setTouchable(line.blank >= 0);
    }

    // The spaces of the blank do not break, so a blank never parts over two lines.
    void showFilling(std::string_view filling) {
        // Content is escaped before the font tag is added, so a "<" or "&" in it is not read as
        // markup.
        std::string shown = ContentMarkup::escapeHtml(filling);
        if (filling == FillInItem::BLANK_SPACES) {
            shown.clear();
            // Counts the characters of the filling, not of the result, because the no-break space
            // takes two bytes in UTF-8.
            for (std::size_t i = 0; i < filling.size(); ++i)
                shown += NO_BREAK_SPACE;
        }
        std::string html = ContentMarkup::escapeHtml(_line.before);
        if (_line.blank >= 0)
            html += ContentMarkup::fontOpenTag(practice::KEY_COLOR) + "[" + shown + "]</font>" +
                    ContentMarkup::escapeHtml(_line.after);
        _text->setText(html);
        refresh();
    }
    void setPicked(bool picked) { _highlight->setVisible(picked); }

    [[nodiscard]] std::string describe() const override { return "FillInRow"; }

protected:
    // The row is as high as the taller of BADGE_SIZE and the text, with both centred in it. A text
    // 30 high gives a row of 50 with the text at y 10; a text of 80 gives a row of 80 with a
    // 50-high badge at y 15.
    void layoutFace() override {
        if (!_text)
            return;
        const float textHeight = _text->textHeight();
        const float height = std::max(BADGE_SIZE, textHeight);
        if (_badge)
            _badge->setPosition(0, (height - _badge->size().y) / 2);
        _text->setPosition(TEXT_X, (height - textHeight) / 2);
        _highlight->setSize(_width, height);
        _size = {_width, height};
        _face->setPivot(_size.x / 2, _size.y / 2);
        _face->setPosition(_size.x / 2, _size.y / 2);
    }

private:
    FillInItem::Line _line;
    float _width;
    engine::Quad* _highlight = nullptr;
    engine::Image* _badge = nullptr;
    engine::Label* _text = nullptr;
};

} // namespace

// The answers are sized from _item, since the parameter has been moved from by then; this relies
// on _item being declared before _statusAnswered.
FillInQuestionItem::FillInQuestionItem(engine::UiContext& ui, int number, FillInItem item, float width)
    : QuestionItem(ui, number, HEAD, width)
    , _item(std::move(item))
    , _statusAnswered(static_cast<std::size_t>(_item.blankCount())) {
    if (_item.hasPicture)
        _picture = practice::addPicture(*this, ui, PICTURE, "picture");
    for (const auto& line : _item.lines) {
        auto& row = emplaceChild<FillInRow>(ui, line, width);
        _rows.push_back(&row);
        if (line.blank < 0)
            continue;
        // Appended in line order but looked up by blank number, so the blanks must be numbered 0,
        // 1, 2 down the dialogue.
        _blankRows.push_back(&row);
        // The number is captured by value because `line` ends with the loop. onRowTapped is read
        // at the tap, so it can be set after construction.
        row.onTriggered = [this, blank = line.blank] {
            if (onRowTapped)
                onRowTapped(blank);
        };
    }
    layoutRows();
}

// Rows 50 and 80 high starting at y 100 land at 100 and 160; y then stands at 250, and taking back
// the last gap ends the item at 240.
void FillInQuestionItem::layoutRows() {
    float y = headBottom();
    if (_picture) {
        _picture->setPosition((itemWidth() - _picture->size().x) / 2, y);
        y += _picture->size().y + practice::PART_GAP;
    }
    for (auto* row : _rows) {
        row->setPosition(0, y);
        y += row->size().y + ROW_GAP;
    }
    finishAt(y - ROW_GAP);
}

// A blank out of range changes nothing and gives false. The braces keep even an empty option
// distinct from "no answer", so only the first filling returns true: a second option replaces the
// first and returns false.
bool FillInQuestionItem::fill(int blank, const std::string& option) {
    if (blank < 0 || blank >= blankCount())
        return false;
    auto& status = _statusAnswered[static_cast<std::size_t>(blank)];
    const bool wasEmpty = status.empty();
    status = "{" + option + "}";
    static_cast<FillInRow&>(row(blank)).showFilling(option);
    // A longer answer may wrap its line.
    layoutRows();
    return wasEmpty;
}

void FillInQuestionItem::highlightRow(int blank) {
    // Out of range leaves this null, which below gives full alpha to the rows and clears their
    // highlights.
    engine::Button* picked = blank >= 0 && blank < blankCount() ? &row(blank) : nullptr;
    for (auto* row : _rows) {
        row->setAlpha(!picked || row == picked ? 1.0f : FADED_ALPHA);
        static_cast<FillInRow*>(row)->setPicked(row == picked);
    }
}

// Touches only rows with a blank; unlocking the others would make plain lines tappable.
void FillInQuestionItem::setLocked(bool locked) {
    for (auto* row : _blankRows)
        row->setTouchable(!locked);
}

} // namespace app
