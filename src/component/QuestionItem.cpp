/*
 * Lays out the shared frame of a question: number picture, wrapped head text, result mark and
 * closing dotted line. The constructor works out where a derived question may begin its own parts.
 * The derived class then passes the bottom of those parts to finishAt(), which sets the item's
 * height and announces it when it changed; before that call the height is zero.
 */
#include "src/component/QuestionItem.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/component/PracticeKit.h"

#include <algorithm>

namespace app {

namespace {

constexpr const char* RIGHT_MARK = "marking_right";
constexpr const char* WRONG_MARK = "marking_wrong";

} // namespace

QuestionItem::QuestionItem(engine::UiContext& ui, int number, const std::string& headHtml, float width)
    : Node("question" + std::to_string(number))
    , _ui(ui)
    , _width(width) {
    practice::addPicture(*this, ui, "exp_number" + std::to_string(number), "number");

    auto& head = emplaceChild<engine::Label>(ui, headHtml, "large-dark-font-style");
    head.setName("head");
    head.format().color = engine::Color::fromRgb(practice::DARK_TEXT);
    head.format().verticalAlign = engine::VAlign::Top;
    head.setWidth(width - HEAD_X);
    head.setWordWrap(engine::WordWrap::Yes);
    const float headHeight = head.textHeight();
    head.setPosition(HEAD_X, std::max(0.0f, (NUMBER_SIZE - headHeight) / 2));
    // The lower edge of number or head decides. A head 30 high is centred at y 13 and the parts
    // begin at 56 + 18 = 74; a head 100 high starts at 0 and they begin at 118.
    _headBottom = std::max(NUMBER_SIZE, head.y() + headHeight) + practice::PART_GAP;
}

void QuestionItem::setResult(bool right) {
    _right = right;
    auto region = _ui.styles.picture(right ? RIGHT_MARK : WRONG_MARK);
    if (!region)
        return;
    // Read before the mark is created or swapped, so a result changed during review stays visible
    // while a first mark starts hidden.
    const bool shown = isMarkShown();
    if (!_mark) {
        // Over the number, so the learner sees at a glance which questions went wrong.
        _mark = &emplaceChild<engine::Image>(*region, "mark");
        _mark->setTouchable(false);
    } else {
        _mark->setRegion(*region);
    }
    const engine::Vec2 size = _mark->size();
    // Centred again on each call, since the right and wrong pictures may differ in size.
    _mark->setPosition((NUMBER_SIZE - size.x) / 2, (NUMBER_SIZE - size.y) / 2);
    _mark->setVisible(shown);
}

void QuestionItem::showMark() {
    if (_mark)
        _mark->setVisible(true);
}

bool QuestionItem::isMarkShown() const {
    return _mark && _mark->isVisible();
}

void QuestionItem::finishAt(float bottom) {
    // The dotted line is built once and only moved by later calls.
    if (!_separator)
        _separator = &practice::addDottedLine(*this, _ui, _width);
    _separator->setY(bottom + SEPARATOR_GAP);
    const float height = _separator->y() + _separator->height() + SEPARATOR_GAP;
    // QuestionColumn answers a resize by stacking all its questions again, so an unchanged height
    // sends no notice.
    if (height != _height) {
        _height = height;
        notifyResized();
    }
}

} // namespace app
