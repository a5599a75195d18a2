// List: a vertical scrolling list that makes item renderers only for the rows in view and
// reuses them as rows scroll past. Rows may differ in height (measured per item, typically by
// the line count of its text), with gaps and padding; a tap on a row selects it.
#pragma once

#include "engine/text/TextFormat.h"
#include "engine/ui/ScrollContainer.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Label;
class NineSlice;
class Quad;

struct ListItem {
    std::string label;
    std::any value;
};

// Shows one row. A list keeps a few and hands them new rows as they scroll.
class ListItemRenderer : public Node {
public:
    virtual void setItem(const ListItem& item, std::size_t index, float width) = 0;
    virtual void setSelected(bool selected) {}
    [[nodiscard]] std::size_t index() const { return _index; }

private:
    friend class List;
    std::size_t _index = 0;
};

// A label row with an optional background (the list's look) and a highlight when selected.
class DefaultItemRenderer : public ListItemRenderer {
public:
    DefaultItemRenderer(UiContext& ui, std::string styleName, float height);

    void setItem(const ListItem& item, std::size_t index, float width) override;
    void setSelected(bool selected) override;
    [[nodiscard]] Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "ListRow"; }

private:
    UiContext& _ui;
    std::string _styleName;
    Quad* _highlight = nullptr;
    Label* _label = nullptr;
    float _width = 0.0f;
    float _height = 0.0f;
    float _minHeight = 0.0f;
    float _indent = 0.0f;
};

enum class KeepScroll { No, Yes };

class List : public ScrollContainer {
public:
    using RendererFactory = std::function<std::unique_ptr<ListItemRenderer>()>;
    // Height of a row laid out at `width`.
    using RowHeight = std::function<float(const ListItem& item, std::size_t index, float width)>;

    List(UiContext& ui, float width, float height, std::string styleName = {});

    // KeepScroll::Yes keeps the position (clamped) and the selection where it still exists. Only
    // rows that are new or whose label changed are measured again (a row's height follows its
    // label; refreshItems() measures every row when it follows something else).
    void setItems(std::vector<ListItem> items, KeepScroll keep = KeepScroll::No);
    // More rows at the end (the next page of a board), keeping the position and the selection.
    void appendItems(std::vector<ListItem> items);
    [[nodiscard]] const std::vector<ListItem>& items() const { return _items; }
    // Rows changed in place (heights or texts): measure and show them again.
    void refreshItems();

    // Default: label rows of the list's look, as high as their text's lines need.
    void setRendererFactory(RendererFactory factory);
    void setRowHeight(RowHeight rowHeight);
    void setFixedRowHeight(float height);
    void setGap(float gap);
    void setPadding(Insets padding);

    [[nodiscard]] bool isSelectable() const { return _selectable; }
    void setSelectable(bool selectable) { _selectable = selectable; }
    // -1: none.
    [[nodiscard]] int selectedIndex() const { return _selected; }
    void setSelectedIndex(int index, ChangeCause cause = ChangeCause::Code);
    std::function<void(int index, ChangeCause)> onChange;
    // Every tap on a row, the selected one included (a drop-down closes on it), after the selection.
    std::function<void(std::size_t index)> onRowTapped;

    // Brings the row to the top of the view (as far as the end of the list allows).
    void scrollToIndex(std::size_t index, Seconds duration = Seconds{0});
    [[nodiscard]] float rowTop(std::size_t index) const;
    [[nodiscard]] float rowHeight(std::size_t index) const;

    // The renderer showing that row, if it is in view.
    [[nodiscard]] ListItemRenderer* rendererFor(std::size_t index) const;
    [[nodiscard]] std::size_t renderersCreated() const { return _created; }
    [[nodiscard]] std::size_t renderersInUse() const { return _active.size(); }
    [[nodiscard]] float rowWidth() const;

    [[nodiscard]] std::string describe() const override { return "List"; }

protected:
    void scrolled() override;
    // A tap on a row; the default selects it. `hit` is the node the touch began on.
    virtual void rowTapped(std::size_t index, Node& hit);

private:
    // Measures the rows from `from` on, and those whose label differs from `previous` (the
    // labels the heights were measured for); then places every row.
    void measure(std::size_t from, std::vector<std::string>* previous = nullptr);
    [[nodiscard]] float measureRow(std::size_t index, float width) const;
    void layoutRows();
    void showRowsAgain();
    void releaseAll();
    [[nodiscard]] ListItemRenderer& acquire();
    void handleTap(const TouchEvent& touch);

    std::string _styleName;
    std::vector<ListItem> _items;
    std::vector<float> _tops; // row tops in content space; one past the end: the content height
    std::vector<float> _heights;
    std::vector<std::string> _measuredLabels; // what each height was measured for
    float _measuredWidth = -1.0f;
    RendererFactory _factory;
    RowHeight _rowHeight;
    std::shared_ptr<TextFormat> _measureFormat;
    float _minRowHeight = 60.0f;
    float _indent = 0.0f;
    float _gap = 0.0f;
    Insets _padding;
    bool _selectable = true;
    int _selected = -1;
    std::map<std::size_t, ListItemRenderer*> _active;
    std::vector<ListItemRenderer*> _pool;
    std::size_t _created = 0;
    bool _layingOut = false;
};

} // namespace engine
