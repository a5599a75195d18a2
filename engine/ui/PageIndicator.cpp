/*
 * Draws a row of page symbols and turns taps into page changes. A new count or selection discards
 * all symbols and builds them again in page order, so the child at an index is that page's symbol,
 * which the tap handler relies on. onChange reports changes made through setSelectedIndex(), not a
 * selection pulled back by a smaller page count.
 */
#include "engine/ui/PageIndicator.h"

#include "engine/display/Image.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/StyleRegistry.h"

#include <algorithm>

namespace engine {

PageIndicator::PageIndicator(UiContext& ui, std::string normalPicture, std::string selectedPicture, float gap)
    : _ui(ui)
    , _normal(std::move(normalPicture))
    , _selectedPicture(std::move(selectedPicture))
    , _gap(std::max(gap, 0.0f)) {
    addEventListener(TOUCH, [this](Event& event) {
        const auto* touch = event.payloadAs<TouchEvent>();
        // Without pages there is no selected child to compare the tap with.
        if (!touch || !touch->isTap() || _count == 0)
            return;
        Vec2 local = globalToLocal(touch->position);
        const Node& selected = childAt(static_cast<std::size_t>(_selected));
        // The middle of the selected symbol divides back from on: if it starts at 40 and is 20
        // wide, a tap at 45 goes back and one at 55 goes on. At either end the clamp yields the
        // same index, and nothing happens.
        float middle = selected.x() + selected.width() / 2;
        int next = local.x < middle ? _selected - 1 : _selected + 1;
        setSelectedIndex(std::clamp(next, 0, _count - 1), ChangeCause::Tap);
    });
}

void PageIndicator::setPageCount(int count) {
    count = std::max(count, 0);
    if (count == _count)
        return;
    _count = count;
    _selected = std::clamp(_selected, 0, std::max(0, _count - 1));
    rebuild();
}

void PageIndicator::setSelectedIndex(int index, ChangeCause cause) {
    index = std::clamp(index, 0, std::max(0, _count - 1));
    if (index == _selected)
        return;
    _selected = index;
    rebuild();
    if (onChange)
        onChange(_selected, cause);
}

void PageIndicator::rebuild() {
    removeAllChildren();
    float x = 0.0f;
    _height = 0.0f;
    std::vector<Image*> symbols;
    for (int i = 0; i < _count; ++i) {
        auto& symbol = emplaceChild<Image>();
        symbol.setName(i == _selected ? "pageSelected" : "page");
        symbol.setTouchable(false);
        if (auto region = _ui.styles.picture(i == _selected ? _selectedPicture : _normal))
            symbol.setRegion(*region);
        symbol.setX(x);
        x += symbol.size().x + _gap;
        _height = std::max(_height, symbol.size().y);
        symbols.push_back(&symbol);
    }
    // Drops the gap after the last symbol: three symbols 10 wide with a gap of 10 leave x at 60
    // and a width of 50.
    _width = _count > 0 ? x - _gap : 0.0f;
    invalidateBounds();
    // A second pass, because the tallest symbol is known only once all are made.
    for (Image* symbol : symbols)
        symbol->setY((_height - symbol->size().y) / 2);
}

} // namespace engine
