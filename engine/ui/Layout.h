// Layouts: place a node's visible children in a column, a row, or rows that fill a width and
// are aligned to one side (word blocks flow in rows aligned to the right). Sizes are read from
// the children's bounds; layoutChildren() places once, a LayoutGroup keeps them placed.
#pragma once

#include "engine/display/Node.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/UiContext.h"

#include <variant>

namespace engine {

struct VerticalLayout {
    float gap = 0.0f;
    Insets padding{};
    HAlign align = HAlign::Left; // across the column, inside `width` when it is set
    float width = 0.0f;
};

struct HorizontalLayout {
    float gap = 0.0f;
    Insets padding{};
    VAlign align = VAlign::Top; // across the row, inside `height` when it is set
    float height = 0.0f;
};

struct FlowLayout {
    float width = 0.0f; // the rows' width, padding included
    float gap = 0.0f;
    float rowGap = 0.0f;
    Insets padding{};
    HAlign rowAlign = HAlign::Right;
};

using Layout = std::variant<VerticalLayout, HorizontalLayout, FlowLayout>;

// Each returns the size the children take, padding included.
Vec2 layoutChildren(Node& parent, const VerticalLayout& layout);
Vec2 layoutChildren(Node& parent, const HorizontalLayout& layout);
Vec2 layoutChildren(Node& parent, const FlowLayout& layout);
Vec2 layoutChildren(Node& parent, const Layout& layout);

// A container that lays its children out again whenever one is added, removed, shown, hidden
// or resized (a label's new text, a button's new size), however deep inside the child.
class LayoutGroup final : public Node {
public:
    explicit LayoutGroup(Layout layout, std::string name = {})
        : Node(std::move(name))
        , _layout(std::move(layout)) {}

    void setLayout(Layout layout);
    Node& addItem(std::unique_ptr<Node> item) { return addChild(std::move(item)); }
    template <typename T, typename... Args>
    T& emplaceItem(Args&&... args) {
        return static_cast<T&>(addItem(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Only needed after changing what the notices do not cover (a child's scale or rotation).
    void relayout();
    [[nodiscard]] Vec2 size() const { return _size; }

    [[nodiscard]] std::string describe() const override { return "LayoutGroup"; }

private:
    void childChanged(Node& child, ChildChange change) override;

    Layout _layout;
    Vec2 _size;
    bool _layingOut = false;
};

} // namespace engine
