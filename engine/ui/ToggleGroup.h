// ToggleGroup: at most one selected toggle among its items. Where an empty selection is not
// allowed, the first item added is selected and tapping the selected item keeps it selected.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/UiContext.h"

#include <functional>
#include <vector>

namespace engine {

class ToggleButton;

enum class EmptySelection { Allowed, Forbidden };

class ToggleGroup {
public:
    explicit ToggleGroup(EmptySelection empty = EmptySelection::Forbidden)
        : _empty(empty) {}
    ~ToggleGroup();
    ToggleGroup(const ToggleGroup&) = delete;
    ToggleGroup& operator=(const ToggleGroup&) = delete;

    void addItem(ToggleButton& item);
    void removeItem(ToggleButton& item);
    void removeAllItems();
    [[nodiscard]] std::size_t numItems() const { return _items.size(); }
    [[nodiscard]] ToggleButton* itemAt(std::size_t index) const;

    [[nodiscard]] bool allowsEmptySelection() const { return _empty == EmptySelection::Allowed; }
    void setEmptySelection(EmptySelection empty);
    // -1: none.
    [[nodiscard]] int selectedIndex() const { return _selected; }
    [[nodiscard]] ToggleButton* selectedItem() const;
    void setSelectedIndex(int index, ChangeCause cause = ChangeCause::Code);

    // After the selection has moved.
    std::function<void(int index, ChangeCause)> onChange;

private:
    friend class ToggleButton;
    void itemTapped(ToggleButton& item);
    void itemChanged(ToggleButton& item, ChangeCause cause);
    [[nodiscard]] int indexOf(const ToggleButton& item) const;

    std::vector<ToggleButton*> _items;
    EmptySelection _empty;
    int _selected = -1;
    bool _updating = false;
};

} // namespace engine
