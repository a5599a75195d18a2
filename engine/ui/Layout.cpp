/*
 * Places a node's visible children by arithmetic on their bounds. Each concrete layoutChildren()
 * takes one snapshot of the boxes, works out a column, a row or wrapped rows from it, and moves
 * the children through place(). The size it returns is summed from the layout's numbers and that
 * snapshot, not read back from the moved nodes. A LayoutGroup runs this from setLayout(),
 * relayout() and childChanged(), stores the size and then tells others that it was resized.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// The box is not updated when the node moves, so an item is good for one placing only.
struct Item {
    Node* node;
    Rect box; // in the parent's space, where it stands now
};

std::vector<Item> visibleItems(Node& parent) {
    std::vector<Item> items;
    for (const auto& child : parent.children())
        if (child->isVisible() && !child->isRemovalPending())
            items.push_back({child.get(), child->bounds(&parent)});
    return items;
}

// Moves a child so that its bounds start at (x, y).
void place(const Item& item, float x, float y) {
    // A node's position need not be the corner of its bounds, so it is moved by the difference:
    // with x 50 and a box starting at 40, placing at 100 sets x to 110.
    item.node->setPosition(item.node->x() + x - item.box.x, item.node->y() + y - item.box.y);
}

} // namespace

Vec2 layoutChildren(Node& parent, const VerticalLayout& layout) {
    auto items = visibleItems(parent);
    float widest = 0.0f;
    for (const Item& item : items)
        widest = std::max(widest, item.box.width);
    // Without a set width the widest child decides. With width 300 and padding 10 on both sides
    // the column is 280, and a centred child 100 wide starts at 10 + 90 = 100.
    float column = layout.width > 0 ? layout.width - layout.padding.left - layout.padding.right : widest;
    float y = layout.padding.top;
    for (const Item& item : items) {
        float x = layout.padding.left;
        if (layout.align == HAlign::Centre)
            x += (column - item.box.width) / 2;
        else if (layout.align == HAlign::Right)
            x += column - item.box.width;
        place(item, x, y);
        y += item.box.height + layout.gap;
    }
    // The loop adds a gap after every item, so the last one is taken back; with no items none was
    // added.
    if (!items.empty())
        y -= layout.gap;
    return {column + layout.padding.left + layout.padding.right, y + layout.padding.bottom};
}

Vec2 layoutChildren(Node& parent, const HorizontalLayout& layout) {
    auto items = visibleItems(parent);
    float tallest = 0.0f;
    for (const Item& item : items)
        tallest = std::max(tallest, item.box.height);
    float row = layout.height > 0 ? layout.height - layout.padding.top - layout.padding.bottom : tallest;
    float x = layout.padding.left;
    for (const Item& item : items) {
        float y = layout.padding.top;
        if (layout.align == VAlign::Centre)
            y += (row - item.box.height) / 2;
        else if (layout.align == VAlign::Bottom)
            y += row - item.box.height;
        place(item, x, y);
        x += item.box.width + layout.gap;
    }
    if (!items.empty())
        x -= layout.gap;
    return {x + layout.padding.right, row + layout.padding.top + layout.padding.bottom};
}

Vec2 layoutChildren(Node& parent, const FlowLayout& layout) {
    auto items = visibleItems(parent);
    float inner = std::max(0.0f, layout.width - layout.padding.left - layout.padding.right);
    float y = layout.padding.top;
    std::size_t start = 0;
    while (start < items.size()) {
        // Fill a row: at least one item, then as many as fit.
        std::size_t end = start + 1;
        float rowWidth = items[start].box.width;
        float rowHeight = items[start].box.height;
        // The small tolerance keeps float rounding from breaking a row whose items fill the width
        // exactly.
        while (end < items.size() && rowWidth + layout.gap + items[end].box.width <= inner + 1e-3f) {
            rowWidth += layout.gap + items[end].box.width;
            rowHeight = std::max(rowHeight, items[end].box.height);
            ++end;
        }
        // A lone item wider than the row sticks out on the side away from its alignment: 240 in an
        // inner width of 200, aligned right, starts 40 left of the padding.
        float x = layout.padding.left;
        if (layout.rowAlign == HAlign::Right)
            x += inner - rowWidth;
        else if (layout.rowAlign == HAlign::Centre)
            x += (inner - rowWidth) / 2;
        for (std::size_t i = start; i < end; ++i) {
            place(items[i], x, y + (rowHeight - items[i].box.height) / 2);
            x += items[i].box.width + layout.gap;
        }
        y += rowHeight + layout.rowGap;
        start = end;
    }
    if (!items.empty())
        y -= layout.rowGap;
    return {layout.width, y + layout.padding.bottom};
}

Vec2 layoutChildren(Node& parent, const Layout& layout) {
    return std::visit([&](const auto& l) { return layoutChildren(parent, l); }, layout);
}

void LayoutGroup::setLayout(Layout layout) {
    _layout = std::move(layout);
    relayout();
}

void LayoutGroup::relayout() {
    // A call that arrives while children are being placed is dropped, so passes never nest.
    if (_layingOut)
        return;
    _layingOut = true;
    _size = layoutChildren(*this, _layout);
    _layingOut = false;
    // Comes after the size is stored and the flag cleared, so that a listener reads the new size()
    // and may call relayout() itself.
    notifyResized();
}

// Placing moves the children only, which sends no notice back.
void LayoutGroup::childChanged(Node&, ChildChange) {
    relayout();
}

} // namespace engine
