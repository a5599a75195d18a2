#include "engine/ui/ToggleGroup.h"

#include "engine/ui/ToggleButton.h"

#include <algorithm>

namespace engine {

ToggleGroup::~ToggleGroup() {
    removeAllItems();
}

void ToggleGroup::addItem(ToggleButton& item) {
    if (item._group == this)
        return;
    if (item._group)
        item._group->removeItem(item);
    item._group = this;
    _items.push_back(&item);
    if (item.isSelected()) {
        if (_selected < 0)
            _selected = static_cast<int>(_items.size()) - 1;
        else
            item.setSelected(false, ChangeCause::Code, Notify::No);
    } else if (_selected < 0 && !allowsEmptySelection()) {
        setSelectedIndex(static_cast<int>(_items.size()) - 1);
    }
}

void ToggleGroup::removeItem(ToggleButton& item) {
    int index = indexOf(item);
    if (index < 0)
        return;
    item._group = nullptr;
    _items.erase(_items.begin() + index);
    if (_selected == index)
        _selected = -1;
    else if (_selected > index)
        --_selected;
    if (_selected < 0 && !allowsEmptySelection() && !_items.empty())
        setSelectedIndex(0);
}

void ToggleGroup::removeAllItems() {
    for (ToggleButton* item : _items)
        item->_group = nullptr;
    _items.clear();
    _selected = -1;
}

ToggleButton* ToggleGroup::itemAt(std::size_t index) const {
    return index < _items.size() ? _items[index] : nullptr;
}

ToggleButton* ToggleGroup::selectedItem() const {
    return _selected >= 0 ? _items[static_cast<std::size_t>(_selected)] : nullptr;
}

void ToggleGroup::setEmptySelection(EmptySelection empty) {
    _empty = empty;
    if (_selected < 0 && !allowsEmptySelection() && !_items.empty())
        setSelectedIndex(0);
}

void ToggleGroup::setSelectedIndex(int index, ChangeCause cause) {
    if (index < -1 || index >= static_cast<int>(_items.size()))
        index = -1;
    if (index < 0 && !allowsEmptySelection() && !_items.empty())
        return;
    if (index == _selected)
        return;
    _updating = true;
    for (std::size_t i = 0; i < _items.size(); ++i)
        _items[i]->setSelected(static_cast<int>(i) == index, cause, Notify::No);
    _updating = false;
    _selected = index;
    if (onChange)
        onChange(_selected, cause);
}

void ToggleGroup::itemTapped(ToggleButton& item) {
    int index = indexOf(item);
    if (index == _selected) {
        if (allowsEmptySelection())
            setSelectedIndex(-1, ChangeCause::Tap);
        return;
    }
    setSelectedIndex(index, ChangeCause::Tap);
}

// An item changed by code outside the group: keep the group's picture of the selection true.
void ToggleGroup::itemChanged(ToggleButton& item, ChangeCause cause) {
    if (_updating)
        return;
    int index = indexOf(item);
    if (item.isSelected()) {
        setSelectedIndex(index, cause);
    } else if (index == _selected) {
        if (allowsEmptySelection()) {
            setSelectedIndex(-1, cause);
        } else {
            // Forbidden: it stays selected.
            _updating = true;
            item.setSelected(true, cause, Notify::No);
            _updating = false;
        }
    }
}

int ToggleGroup::indexOf(const ToggleButton& item) const {
    auto it = std::find(_items.begin(), _items.end(), &item);
    return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
}

} // namespace engine
