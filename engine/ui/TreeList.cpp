#include "engine/ui/TreeList.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float ENTRY_WIDTH = 570.0f;
constexpr float ENTRY_HEIGHT = 60.0f;
constexpr float DEFAULT_INDENT = 20.0f;
constexpr float ACCESSORY_SIZE = 40.0f;
// Keeps top- or bottom-aligned text off the background's border.
constexpr float LABEL_INSET = 8.0f;
const Color SELECTED_TINT = Color::fromRgb(0xCDEFF3);

// One entry: background, label in the look its depth calls for, and for branches an accessory.
class TreeEntryRenderer final : public ListItemRenderer {
public:
    explicit TreeEntryRenderer(UiContext& ui, const std::string& styleName)
        : _ui(ui) {
        const Look& look = ui.styles.look(ControlKind::TreeList, styleName);
        _regular = look.text ? look.text->forControl() : std::make_shared<TextFormat>();
        _header = look.selectedText ? look.selectedText->forControl() : _regular;
        _indent = look.indent > 0 ? look.indent : DEFAULT_INDENT;
        _childIndent = look.childIndent > 0 ? look.childIndent : DEFAULT_INDENT;
        _height = look.height.value_or(ENTRY_HEIGHT);
        if (auto picture = ui.styles.picture(look.background)) {
            if (look.backgroundCentre)
                _background = &emplaceChild<NineSlice>(*picture, *look.backgroundCentre, "background");
            else
                _backgroundImage = &emplaceChild<Image>(*picture, "background");
        }
        _selectedShade = &emplaceChild<Quad>(0.0f, 0.0f, Color::fromRgb(0x82D2DD, 0.3f), "highlight");
        _label = &emplaceChild<Label>(std::string(), _regular);
        _label->setName("label");
        _accessory = &emplaceChild<Label>(std::string(), _regular);
        _accessory->setName("accessory");
        _accessoryHit =
            &emplaceChild<Quad>(ACCESSORY_SIZE, ACCESSORY_SIZE, Color{0, 0, 0, 0}, "accessoryArea");
        _accessoryPicture = look.icon;
    }

    void setItem(const ListItem& item, std::size_t, float width) override {
        const auto* row =
            item.value.type() == typeid(TreeRow) ? std::any_cast<TreeRow>(&item.value) : nullptr;
        std::size_t depth = row ? row->location.size() : 1;
        _width = std::min(width, ENTRY_WIDTH);
        invalidateBounds();
        float childOffset = depth > 1 ? _childIndent * static_cast<float>(depth - 1) : 0.0f;
        if (_background) {
            _background->setSize(_width - childOffset, _height);
            _background->setX(childOffset);
        }
        if (_backgroundImage) {
            _backgroundImage->setSize(_width - childOffset, _height);
            _backgroundImage->setX(childOffset);
        }
        _selectedShade->setSize(_width - childOffset, _height);
        _selectedShade->setX(childOffset);
        // A top-level entry is a header whatever its text or children.
        _label->setFormatObject(depth == 1 ? _header : _regular);
        _label->setText(item.label);
        _label->setWidth(std::max(0.0f, _width - childOffset - _indent - ACCESSORY_SIZE));
        _label->setHeight(_height - 2 * LABEL_INSET);
        _label->setPosition(childOffset + _indent, LABEL_INSET);
        bool branch = row && row->isBranch;
        _accessory->setVisible(branch);
        _accessoryHit->setVisible(branch);
        if (branch) {
            auto centred = std::make_shared<TextFormat>(*_label->formatObject());
            centred->align = HAlign::Centre;
            centred->verticalAlign = VAlign::Centre;
            _accessory->setFormatObject(std::move(centred));
            _accessory->setText(row->isExpanded ? "\xE2\x96\xB2" : "\xE2\x96\xBC", Markup::Plain); // ▲ ▼
            _accessory->setWidth(ACCESSORY_SIZE);
            _accessory->setHeight(_height);
            _accessory->setPosition(_width - ACCESSORY_SIZE - 10, 0);
            _accessoryHit->setPosition(_width - ACCESSORY_SIZE - 10, (_height - ACCESSORY_SIZE) / 2);
        }
    }

    void setSelected(bool selected) override {
        // The background itself shows the selection; a plain shade stands in without one.
        Node* background = _background ? static_cast<Node*>(_background) : _backgroundImage;
        if (background)
            background->setTint(selected ? SELECTED_TINT : Color{});
        _selectedShade->setVisible(selected && !background);
    }
    [[nodiscard]] bool isAccessory(const Node& hit) const { return &hit == _accessoryHit; }
    [[nodiscard]] Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "TreeEntry"; }

private:
    UiContext& _ui;
    std::shared_ptr<TextFormat> _regular;
    std::shared_ptr<TextFormat> _header;
    NineSlice* _background = nullptr;
    Image* _backgroundImage = nullptr;
    Quad* _selectedShade = nullptr;
    Label* _label = nullptr;
    Label* _accessory = nullptr;
    Quad* _accessoryHit = nullptr;
    std::string _accessoryPicture;
    float _indent = DEFAULT_INDENT;
    float _childIndent = DEFAULT_INDENT;
    float _width = ENTRY_WIDTH;
    float _height = ENTRY_HEIGHT;
};

} // namespace

TreeList::TreeList(UiContext& ui, float width, float height, std::string styleName)
    : List(ui, width, height, styleName) {
    const Look& look = ui.styles.look(ControlKind::TreeList, styleName);
    float rowHeight = look.height.value_or(ENTRY_HEIGHT);
    setRendererFactory([&ui, styleName] { return std::make_unique<TreeEntryRenderer>(ui, styleName); });
    setFixedRowHeight(rowHeight);
    setSelectable(false);
}

void TreeList::setEntries(std::vector<TreeEntry> entries) {
    _entries = std::move(entries);
    _expanded.clear();
    _selectedLocation.reset();
    setScrollPosition({0, 0});
    rebuildRows();
}

const TreeEntry* TreeList::entryAt(const TreeLocation& location) const {
    const std::vector<TreeEntry>* level = &_entries;
    const TreeEntry* entry = nullptr;
    for (std::size_t index : location) {
        if (index >= level->size())
            return nullptr;
        entry = &(*level)[index];
        level = &entry->children;
    }
    return entry;
}

void TreeList::setExpanded(const TreeLocation& branch, bool expanded) {
    const TreeEntry* entry = entryAt(branch);
    if (!entry || entry->children.empty() || expanded == isExpanded(branch))
        return;
    if (expanded)
        _expanded.insert(branch);
    else
        _expanded.erase(branch);
    rebuildRows();
}

void TreeList::appendRows(const std::vector<TreeEntry>& level, TreeLocation& location,
                          std::vector<ListItem>& rows) const {
    for (std::size_t i = 0; i < level.size(); ++i) {
        location.push_back(i);
        const TreeEntry& entry = level[i];
        bool open = isExpanded(location);
        rows.push_back({entry.text, TreeRow{location, !entry.children.empty(), open}});
        if (open)
            appendRows(entry.children, location, rows);
        location.pop_back();
    }
}

void TreeList::rebuildRows() {
    std::vector<ListItem> rows;
    TreeLocation location;
    appendRows(_entries, location, rows);
    setItems(std::move(rows), KeepScroll::Yes);
    auto row = _selectedLocation ? rowOf(*_selectedLocation) : std::nullopt;
    // The list's own selection only paints the row; the tree keeps the selected location.
    auto listener = std::move(onChange);
    setSelectedIndex(row ? static_cast<int>(*row) : -1);
    onChange = std::move(listener);
}

std::optional<std::size_t> TreeList::rowOf(const TreeLocation& location) const {
    for (std::size_t i = 0; i < items().size(); ++i)
        if (std::any_cast<TreeRow>(&items()[i].value)->location == location)
            return i;
    return std::nullopt;
}

void TreeList::setSelectedLocation(std::optional<TreeLocation> location, ChangeCause cause) {
    if (location && !entryAt(*location))
        location.reset();
    if (location == _selectedLocation)
        return;
    _selectedLocation = std::move(location);
    auto row = _selectedLocation ? rowOf(*_selectedLocation) : std::nullopt;
    setSelectedIndex(row ? static_cast<int>(*row) : -1, cause);
    if (onSelect)
        onSelect(_selectedLocation, cause);
}

void TreeList::scrollToLocation(const TreeLocation& location, Seconds duration) {
    if (!entryAt(location))
        return;
    for (std::size_t depth = 1; depth < location.size(); ++depth)
        setExpanded(TreeLocation(location.begin(), location.begin() + static_cast<std::ptrdiff_t>(depth)),
                    true);
    if (auto row = rowOf(location))
        scrollToIndex(*row, duration);
}

void TreeList::rowTapped(std::size_t index, Node& hit) {
    const auto* row = std::any_cast<TreeRow>(&items()[index].value);
    if (!row)
        return;
    TreeLocation location = row->location;
    bool isBranch = row->isBranch;
    auto* renderer = dynamic_cast<TreeEntryRenderer*>(rendererFor(index));
    if (isBranch && renderer && renderer->isAccessory(hit)) {
        toggleExpanded(location);
        return;
    }
    if (isBranch)
        toggleExpanded(location);
    setSelectedLocation(location, ChangeCause::Tap);
}

} // namespace engine
