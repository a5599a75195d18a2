/*
 * A button whose label follows the selection and whose tap opens a pop-up with a newly built List.
 * open() fills the panel from the stored items and settings and hands it to the pop-up manager,
 * keeping plain pointers and a weak lifetime that tells whether the panel still exists. A tap on a
 * row comes back through close() and setSelectedIndex(), which renews the label and calls
 * onChange.
 */
#include "engine/ui/Picker.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float MIN_LIST_WIDTH = 400.0f;
constexpr float PANEL_MARGIN = 10.0f;

} // namespace

Picker::Picker(UiContext& ui, float width, float height, std::string styleName)
    : Button(ui, std::move(styleName), ControlKind::Picker) {
    const Look& look = ui.styles.look(ControlKind::Picker, this->styleName());
    _promptFormat = look.prompt ? look.prompt->forControl() : _format;
    setSize(width, height);
    showSelection();
}

Picker::~Picker() {
    // The panel was handed to the pop-up manager, so it would stay on after the picker if not
    // removed here.
    if (isOpen() && _ui.popUps)
        _ui.popUps->removePopUp(*_panel);
}

void Picker::setItems(std::vector<ListItem> items) {
    // An open list shows the former rows, whose indexes would pick the wrong items from the new
    // ones.
    close();
    _items = std::move(items);
    if (_selected >= static_cast<int>(_items.size()))
        _selected = -1;
    // Needed even if the index stays, since its label may be another one now. A selection dropped
    // here does not call onChange.
    showSelection();
}

void Picker::setPrompt(std::string prompt) {
    _prompt = std::move(prompt);
    showSelection();
}

const ListItem* Picker::selectedItem() const {
    return _selected >= 0 ? &_items[static_cast<std::size_t>(_selected)] : nullptr;
}

void Picker::setSelectedIndex(int index, ChangeCause cause) {
    if (index < -1 || index >= static_cast<int>(_items.size()))
        index = -1;
    if (index == _selected)
        return;
    _selected = index;
    showSelection();
    if (onChange)
        onChange(_selected, cause);
}

std::shared_ptr<TextFormat> Picker::currentFormat() const {
    return _selected < 0 ? _promptFormat : _format;
}

void Picker::showSelection() {
    // A label of a single space keeps the label node while the prompt is empty.
    std::string text = _selected >= 0 ? _items[static_cast<std::size_t>(_selected)].label : _prompt;
    setLabel(text.empty() ? " " : text);
    refresh();
}

void Picker::setListRenderer(List::RendererFactory factory, float rowHeight) {
    // The renderer and row height are read only in open(), so they apply from the next opening.
    close();
    _rendererFactory = std::move(factory);
    _rowHeight = rowHeight;
}

bool Picker::isOpen() const {
    // The weak lifetime is asked before the pointer is followed: a tap on the overlay can remove
    // the panel without passing through close().
    return _panel && _panelAlive.isAlive() && !_panel->isRemovalPending();
}

void Picker::tapped() {
    open();
    triggerLast();
}

void Picker::open() {
    if (isOpen() || !_ui.popUps || _items.empty())
        return;
    float width = std::max(size().x, MIN_LIST_WIDTH);
    auto panel = std::make_unique<Node>("pickerList");
    auto& background =
        panel->emplaceChild<Quad>(width + 2 * PANEL_MARGIN, 0.0f, Color{1, 1, 1, 1}, "background");
    auto& list = panel->emplaceChild<List>(_ui, width, _listHeight, styleName());
    list.setPosition(PANEL_MARGIN, PANEL_MARGIN);
    // Set before the items, so that the rows are measured and made just once, with the right
    // height and renderer.
    if (_rendererFactory) {
        list.setRendererFactory(_rendererFactory);
        list.setFixedRowHeight(_rowHeight);
    }
    list.setItems(_items);
    // The list starts at its greatest height and shrinks to its rows: three rows of 60 need 180 of
    // the default 480. The background started with height 0 because this was not known yet.
    float height = std::min(_listHeight, list.contentSize().y);
    list.setViewSize(width, height);
    background.setSize(width + 2 * PANEL_MARGIN, height + 2 * PANEL_MARGIN);
    // Has to follow setItems(), which clears the selection and scrolls to the top, and the final
    // view size, which decides how far the list can scroll.
    if (_selected >= 0) {
        list.setSelectedIndex(_selected);
        list.scrollToIndex(static_cast<std::size_t>(_selected));
    }
    auto alive = lifetime().weak();
    // Any row closes the list, the one already chosen too.
    list.onRowTapped = [this, alive](std::size_t index) {
        if (!alive.isAlive())
            return;
        // Closing first means that onChange already finds the picker closed.
        close();
        setSelectedIndex(static_cast<int>(index), ChangeCause::Tap);
    };
    _list = &list;
    _panel = &_ui.popUps->addPopUp(std::move(panel), {.closeOnOverlayTap = CloseOnOverlayTap::Yes});
    _panelAlive = _panel->lifetime().weak();
}

void Picker::close() {
    if (isOpen() && _ui.popUps)
        _ui.popUps->removePopUp(*_panel);
    _panel = nullptr;
    _list = nullptr;
}

} // namespace engine
