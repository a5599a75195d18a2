/*
 * Setters and touch events change fields and then call refresh(), which updates the skin, creates
 * or removes the icon and label, and ends in layoutFace() for sizes and positions. These parts
 * hang under one untouchable face node, so the pressed scale moves them together while the
 * button's own coordinates and touch area stay put. handleTouch() tracks the press in _pressed and
 * _touchInside, and a release inside calls the virtual tapped(), which by default runs
 * onTriggered.
 */
#include "engine/ui/Button.h"

#include "engine/display/Image.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float ICON_GAP = 6.0f;

} // namespace

Button::Button(UiContext& ui, std::string styleName)
    : Button(ui, std::move(styleName), ControlKind::Button) {}

Button::Button(UiContext& ui, std::string label, std::string styleName)
    : Button(ui, std::move(styleName), ControlKind::Button) {
    setLabel(std::move(label));
}

Button::Button(UiContext& ui, std::string styleName, ControlKind kind)
    : _ui(ui)
    , _styleName(std::move(styleName)) {
    _face = &emplaceChild<Node>("face");
    _face->setTouchable(false);
    _skin = &_face->emplaceChild<Image>();
    _skin->setName("skin");
    applyLook(ui.styles.look(kind, _styleName));
    addEventListener(TOUCH, [this](Event& event) {
        if (const auto* touch = event.payloadAs<TouchEvent>())
            handleTouch(*touch);
    });
    // Virtual calls made during construction stop at Button's own versions, so a subclass that
    // overrides layoutFace() or currentSkin() has to refresh again from its own constructor.
    refresh();
}

void Button::applyLook(const Look& look) {
    _format = look.text ? look.text->forControl() : std::make_shared<TextFormat>();
    _upSkin = look.upSkin;
    _downSkin = look.downSkin;
    _disabledSkin = look.disabledSkin;
    _iconName = look.icon;
    _labelOffset = look.labelOffset;
    _iconOffset = look.iconOffset;
    _lookHeight = look.height;
    // A fixed size needs both dimensions. A height alone stays in _lookHeight and replaces just
    // the derived height: a 120x50 skin with height 40 gives a 120x40 button.
    if (look.width && look.height)
        _fixedSize = Vec2{*look.width, *look.height};
    setMinTouchSize(look.minTouchSize);
    setTouchable(look.touchable);
}

void Button::setSkins(std::string up, std::string down, std::string disabled) {
    _upSkin = std::move(up);
    _downSkin = std::move(down);
    _disabledSkin = std::move(disabled);
    refresh();
}

void Button::setLabel(std::string text) {
    if (text == _labelText && (_label || text.empty()))
        return;
    _labelText = std::move(text);
    refresh();
}

void Button::setIcon(std::string picture) {
    _iconName = std::move(picture);
    refresh();
}

void Button::setLabelOffset(Vec2 offset) {
    _labelOffset = offset;
    refresh();
}

void Button::setIconOffset(Vec2 offset) {
    _iconOffset = offset;
    refresh();
}

void Button::setPressedScale(float scale) {
    // The lower bound keeps the face from collapsing to nothing or flipping; a scale of 3 becomes
    // 2.
    _pressedScale = std::clamp(scale, 0.1f, 2.0f);
    refresh();
}

void Button::setSize(float width, float height) {
    _fixedSize = Vec2{std::max(width, 0.0f), std::max(height, 0.0f)};
    refresh();
}

void Button::setEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // Dropping the press makes the rest of a touch in progress count for nothing, even if the
    // button is enabled again before the finger lifts.
    _pressed = false;
    refresh();
}

std::string Button::currentSkin() const {
    if (!_enabled && !_disabledSkin.empty())
        return _disabledSkin;
    if (_pressed && _touchInside && !_downSkin.empty())
        return _downSkin;
    return _upSkin;
}

void Button::refresh() {
    // A refresh requested while one is running is dropped, not queued. This stops recursion when
    // layout code calls a setter, but that setter's value may show only at the next refresh.
    if (_refreshing)
        return;
    _refreshing = true;
    std::string skinName = currentSkin();
    // A name without a picture hides the skin, and layoutFace() then sizes the button without it.
    if (auto region = _ui.styles.picture(skinName)) {
        _skin->setRegion(*region);
        _skin->setVisible(true);
    } else {
        _skin->setRegion({});
        _skin->setVisible(false);
    }
    // Without its own disabled picture a disabled button shows its skin in grey.
    _skin->setDesaturated(!_enabled && _disabledSkin.empty());

    if (!_iconName.empty()) {
        if (!_icon) {
            _icon = &_face->emplaceChild<Image>();
            _icon->setName("icon");
        }
        if (auto region = _ui.styles.picture(_iconName))
            _icon->setRegion(*region);
        _icon->setDesaturated(!_enabled);
    } else if (_icon) {
        (void)_face->removeChild(*_icon);
        // layoutFace() takes a non-null pointer as the sign that the icon exists, so it must be
        // cleared together with the removal.
        _icon = nullptr;
    }

    if (!_labelText.empty()) {
        // The node is made once and reused for later texts, so labelNode() stays the same until
        // the text becomes empty.
        if (!_label) {
            _label = &_face->emplaceChild<Label>(std::string(), currentFormat());
            _label->setName("label");
        }
        // currentFormat() is virtual and may depend on the button's state, so it is asked again on
        // every refresh.
        _label->setFormatObject(currentFormat());
        _label->setText(_labelText);
        _label->setDesaturated(!_enabled);
    } else if (_label) {
        (void)_face->removeChild(*_label);
        _label = nullptr;
    }
    layoutFace();
    _refreshing = false;
}

void Button::layoutFace() {
    Vec2 skinSize = _skin->isVisible() ? _skin->size() : Vec2{};
    Vec2 iconSize = _icon ? _icon->size() : Vec2{};
    if (_label) {
        // The previous layout left a width and height on the label; clearing them makes the
        // measurement below the text's natural size.
        _label->setWidth(std::nullopt);
        _label->setHeight(std::nullopt);
    }
    Vec2 labelSize = _label ? Vec2{_label->textWidth(), _label->textHeight()} : Vec2{};

    if (_fixedSize) {
        _size = *_fixedSize;
    } else if (skinSize.x > 0) {
        _size = skinSize;
    } else {
        // Without a skin, a 20x20 icon and a 50x16 label give 20 + 6 + 50 = 76 by 20.
        float gap = (_icon && _label) ? ICON_GAP : 0.0f;
        _size = {iconSize.x + gap + labelSize.x, std::max(iconSize.y, labelSize.y)};
    }
    if (_lookHeight && !_fixedSize)
        _size.y = *_lookHeight;
    invalidateBounds();
    if (_skin->isVisible())
        _skin->setSize(_size.x, _size.y);

    float iconRoom = 0.0f;
    if (_icon) {
        // The icon leads; with a label it sits left of it, alone it is centred.
        float gap = _label ? ICON_GAP : 0.0f;
        float groupWidth = iconSize.x + gap + (_label ? labelSize.x : 0.0f);
        // On a 120 wide button that 76 wide group starts at 22 and its label at 48. A group wider
        // than the button starts at 0 and overflows to the right.
        float x = std::max(0.0f, (_size.x - groupWidth) / 2);
        _icon->setPosition(x + _iconOffset.x, (_size.y - iconSize.y) / 2 + _iconOffset.y);
        iconRoom = x + iconSize.x + gap;
    }
    if (_label) {
        if (_icon) {
            // Beside an icon the label keeps its own size, centred on the button's height.
            _label->setWidth(labelSize.x);
            _label->setPosition(iconRoom + _labelOffset.x, (_size.y - labelSize.y) / 2 + _labelOffset.y);
        } else {
            // Alone, its box is the button, so the format's alignment places it.
            _label->setWidth(std::max(_size.x, labelSize.x));
            _label->setHeight(_size.y);
            _label->setPosition(_labelOffset.x, _labelOffset.y);
        }
    }

    // With pivot and position both at the centre, scale 1 leaves the face aligned with the button,
    // and 0.9 on a 100 wide button makes it span 5 to 95.
    _face->setPivot(_size.x / 2, _size.y / 2);
    _face->setPosition(_size.x / 2, _size.y / 2);
    _face->setScale(_pressed && _touchInside ? _pressedScale : 1.0f);
}

bool Button::isInsideTouchArea(Vec2 global) const {
    Vec2 local = globalToLocal(global);
    // The area grows evenly around the centre: a 30x30 button with a 44x44 minimum accepts -7 to
    // 37 on both axes.
    float w = std::max(_size.x, minTouchSize().x);
    float h = std::max(_size.y, minTouchSize().y);
    Rect area{_size.x / 2 - w / 2, _size.y / 2 - h / 2, w, h};
    return area.contains(local);
}

void Button::handleTouch(const TouchEvent& touch) {
    switch (touch.phase) {
    case TouchPhase::Began:
        if (!_enabled)
            return;
        _pressed = true;
        _touchInside = true;
        refresh();
        return;
    case TouchPhase::Moved: {
        if (!_pressed)
            return;
        bool inside = isInsideTouchArea(touch.position);
        // Sliding off keeps _pressed, so sliding back in restores the pressed look; only a
        // crossing of the edge costs a refresh.
        if (inside != _touchInside) {
            _touchInside = inside;
            refresh();
        }
        return;
    }
    case TouchPhase::Ended: {
        if (!_pressed)
            return;
        bool inside = isInsideTouchArea(touch.position);
        _pressed = false;
        _touchInside = false;
        // The released state is stored and shown before tapped(), because no member may be touched
        // once the listener has run.
        refresh();
        if (inside && _enabled)
            tapped();
        return;
    }
    case TouchPhase::Cancelled:
        if (!_pressed)
            return;
        // A cancelled touch resets like a release but never triggers.
        _pressed = false;
        _touchInside = false;
        refresh();
        return;
    }
}

// An override should finish its own state changes before calling triggerLast().
void Button::tapped() {
    triggerLast();
}

// The listener may destroy this button: nothing runs after it.
void Button::triggerLast() {
    if (onTriggered)
        onTriggered();
}

} // namespace engine
