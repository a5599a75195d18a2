/*
 * Keeps the questions in the order they were added and recomputes their Y positions and the total
 * length when one is added or reports a new size. The length callback runs only when the total
 * really differs. Visibility can be limited to a scrolled band without touching the layout.
 */
#include "src/component/QuestionColumn.h"

#include <algorithm>

namespace app {

QuestionColumn::QuestionColumn(float x, float top, float bottom, float gap)
    : Node("questions")
    , _x(x)
    , _top(top)
    , _bottom(bottom)
    , _gap(gap) {}

void QuestionColumn::childChanged(engine::Node& child, engine::ChildChange change) {
    // A question's own height changed (a block line that moved down or wrapped).
    if (change == engine::ChildChange::Resized &&
        std::find(_items.begin(), _items.end(), &child) != _items.end())
        restack();
}

void QuestionColumn::restack() {
    float y = _top;
    for (auto* item : _items) {
        item->setY(y);
        y += item->itemHeight() + _gap;
    }
    // The gap after the last question is taken back. With top 10, bottom 20, gap 8 and heights 100
    // and 50, y ends at 176 and the length is 176 - 8 + 20 = 188.
    const float length = (_items.empty() ? y : y - _gap) + _bottom;
    if (length == _length)
        return;
    _length = length;
    if (onLengthChanged)
        onLengthChanged();
}

void QuestionColumn::showWithin(float top, float bottom) {
    // Both comparisons are strict, so a question that merely touches an edge of the band is
    // hidden.
    for (auto* item : _items)
        item->setVisible(item->y() + item->itemHeight() > top && item->y() < bottom);
}

void QuestionColumn::showAll() {
    for (auto* item : _items)
        item->setVisible(true);
}

} // namespace app
