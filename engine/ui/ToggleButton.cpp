/*
 * Adds a selected state to a button, with its own skins and text format, and lets an optional
 * group rule over it. A tap goes to the group if there is one and otherwise flips the state
 * through setSelected, which redraws, informs the group and then calls onChange.
 */
#include "engine/ui/ToggleButton.h"

#include "engine/ui/StyleRegistry.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleButton::ToggleButton(UiContext& ui, std::string styleName)
    : ToggleButton(ui, std::move(styleName), ControlKind::ToggleButton) {}

ToggleButton::ToggleButton(UiContext& ui, std::string label, std::string styleName)
    : ToggleButton(ui, std::move(styleName), ControlKind::ToggleButton) {
    setLabel(std::move(label));
}

ToggleButton::ToggleButton(UiContext& ui, std::string styleName, ControlKind kind)
    : Button(ui, std::move(styleName), kind) {
    // Button's constructor can't reach this class's overrides or selected skins, so the button is
    // drawn again once they are read.
    readSelectedLook(kind);
    refresh();
}

ToggleButton::~ToggleButton() {
    if (_group)
        _group->removeItem(*this);
}

void ToggleButton::readSelectedLook(ControlKind kind) {
    const Look& look = _ui.styles.look(kind, styleName());
    _selectedUpSkin = look.selectedUpSkin;
    _selectedDownSkin = look.selectedDownSkin;
    if (look.selectedText)
        _selectedFormat = look.selectedText->forControl();
}

void ToggleButton::setSelected(bool selected, ChangeCause cause, Notify notify) {
    if (selected == _selected)
        return;
    _selected = selected;
    refresh();
    if (_group) {
        // The state is already set when the group hears of it; if the group turned it back, this
        // call reports no change.
        _group->itemChanged(*this, cause);
        if (_selected != selected) // the group refused
            return;
    }
    if (notify == Notify::Yes && onChange)
        onChange(*this, cause);
}

void ToggleButton::setSelectedSkins(std::string up, std::string down) {
    _selectedUpSkin = std::move(up);
    _selectedDownSkin = std::move(down);
    refresh();
}

void ToggleButton::tapped() {
    if (_group) {
        // Handlers run by the change may destroy the button, so triggerLast is reached only if it
        // still lives.
        auto alive = lifetime().weak();
        _group->itemTapped(*this);
        if (!alive.isAlive())
            return;
    } else {
        auto alive = lifetime().weak();
        setSelected(!_selected, ChangeCause::Tap);
        if (!alive.isAlive())
            return;
    }
    triggerLast();
}

// A disabled skin takes precedence over the selected ones, and missing selected skins fall back to
// the plain button's.
std::string ToggleButton::currentSkin() const {
    if (!_selected || (!isEnabled() && !_disabledSkin.empty()))
        return Button::currentSkin();
    if (_pressed && _touchInside && !_selectedDownSkin.empty())
        return _selectedDownSkin;
    return _selectedUpSkin.empty() ? Button::currentSkin() : _selectedUpSkin;
}

std::shared_ptr<TextFormat> ToggleButton::currentFormat() const {
    return _selected && _selectedFormat ? _selectedFormat : _format;
}

} // namespace engine
