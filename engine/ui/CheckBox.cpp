/*
 * Lays out a toggle with its skin at the left and its label beside it, in place of Button's
 * centred arrangement, each time refresh() runs.
 */
#include "engine/ui/CheckBox.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float LABEL_GAP = 10.0f;

} // namespace

CheckBox::CheckBox(UiContext& ui, std::string label, std::string styleName)
    : ToggleButton(ui, std::move(styleName), ControlKind::CheckBox) {
    setLabel(std::move(label));
    // setLabel() returns early for an empty label, and the base constructors cannot reach this
    // class's layoutFace(), so the layout is applied here.
    refresh();
}

void CheckBox::layoutFace() {
    Vec2 box = _skin->isVisible() ? _skin->size() : Vec2{};
    float width = box.x;
    float height = box.y;
    if (_label) {
        _label->setWidth(std::nullopt);
        _label->setHeight(std::nullopt);
        float textHeight = _label->textHeight();
        _label->setPosition(box.x + LABEL_GAP + _labelOffset.x,
                            (std::max(box.y, textHeight) - textHeight) / 2 + _labelOffset.y);
        width = box.x + LABEL_GAP + _label->textWidth();
        // The taller part sets the height: a 24x24 box with 60x30 text gives 94x30, with the box 3
        // down.
        height = std::max(box.y, textHeight);
    }
    _skin->setPosition(0, (height - box.y) / 2);
    _size = _fixedSize ? *_fixedSize : Vec2{width, height};
    invalidateBounds();
    _face->setPivot(_size.x / 2, _size.y / 2);
    _face->setPosition(_size.x / 2, _size.y / 2);
}

} // namespace engine
