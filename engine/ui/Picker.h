// Picker: a drop-down. Shows the selected row's label, or its prompt while nothing is selected;
// a tap opens the rows as a scrolling list in a pop-up, and tapping a row picks it.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/List.h"

namespace engine {

class Picker final : public Button {
public:
    Picker(UiContext& ui, float width, float height, std::string styleName = {});
    ~Picker() override;

    void setItems(std::vector<ListItem> items);
    [[nodiscard]] const std::vector<ListItem>& items() const { return _items; }
    void setPrompt(std::string prompt);
    [[nodiscard]] const std::string& prompt() const { return _prompt; }
    // -1: none (the prompt shows).
    [[nodiscard]] int selectedIndex() const { return _selected; }
    [[nodiscard]] const ListItem* selectedItem() const;
    void setSelectedIndex(int index, ChangeCause cause = ChangeCause::Code);
    // Height of the opened list at most; fewer rows make it shorter.
    void setListHeight(float height) { _listHeight = height; }
    // Rows of the opened list drawn by `factory`'s renderers, each `rowHeight` high; none: label rows.
    void setListRenderer(List::RendererFactory factory, float rowHeight);

    void open();
    void close();
    [[nodiscard]] bool isOpen() const;
    // The list while open.
    [[nodiscard]] List* openList() const { return isOpen() ? _list : nullptr; }

    std::function<void(int index, ChangeCause)> onChange;

    [[nodiscard]] std::string describe() const override { return "Picker"; }

protected:
    void tapped() override;
    [[nodiscard]] std::shared_ptr<TextFormat> currentFormat() const override;

private:
    void showSelection();

    std::vector<ListItem> _items;
    std::string _prompt;
    std::shared_ptr<TextFormat> _promptFormat;
    int _selected = -1;
    float _listHeight = 480.0f;
    List::RendererFactory _rendererFactory;
    float _rowHeight = 0.0f;
    Node* _panel = nullptr;
    List* _list = nullptr;
    WeakLifetime _panelAlive;
};

} // namespace engine
