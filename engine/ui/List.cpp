/*
 * Shows a long column of rows with a small set of renderers. measure() turns the items into row
 * heights and tops and sets the content size; layoutRows() finds the rows in view, puts the
 * renderers of the others into a pool and fetches one for each row that lacks it. New items, gaps,
 * padding or row heights are measured before rows are laid out, while scrolling only runs
 * layoutRows(). Pooled renderers stay hidden children of the scrolled content, which owns them;
 * the list itself holds plain pointers.
 */
#include "engine/ui/List.h"

#include "engine/core/Assert.h"
#include "engine/display/Image.h"
#include "engine/input/InputEvent.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

constexpr float DEFAULT_ROW_HEIGHT = 60.0f;
constexpr float DEFAULT_INDENT = 16.0f;
constexpr float ROW_TEXT_MARGIN = 12.0f; // above and below a row's text
const Color HIGHLIGHT = Color::fromRgb(0x82D2DD, 0.35f);
const Color SEPARATOR = Color::fromRgb(0xDDDDDD);

float indentOf(const Look& look) {
    return look.indent > 0 ? look.indent : DEFAULT_INDENT;
}

// Both the default rows' labels and the list's own measuring take their format from here; if they
// differed, measured heights would no longer fit the text shown.
std::shared_ptr<TextFormat> rowFormat(const Look& look) {
    return look.text ? look.text->forControl() : std::make_shared<TextFormat>();
}

} // namespace

DefaultItemRenderer::DefaultItemRenderer(UiContext& ui, std::string styleName, float height)
    : _ui(ui)
    , _styleName(std::move(styleName))
    , _minHeight(height) {
    const Look& look = ui.styles.look(ControlKind::List, _styleName);
    _indent = indentOf(look);
    _highlight = &emplaceChild<Quad>(0.0f, 0.0f, HIGHLIGHT, "highlight");
    _highlight->setVisible(false);
    _label = &emplaceChild<Label>(std::string(), rowFormat(look));
    _label->setName("label");
    _label->setWordWrap(WordWrap::Yes);
}

// The label gets its width before its text height is read, as the wrapping decides the number of
// lines. With a minimum of 60, text 50 high gives a row of 50 + 24 = 74, and text 30 high stays at
// 60.
void DefaultItemRenderer::setItem(const ListItem& item, std::size_t, float width) {
    _width = width;
    _label->setWidth(std::max(0.0f, width - 2 * _indent));
    _label->setText(item.label);
    _height = std::max(_minHeight, _label->textHeight() + 2 * ROW_TEXT_MARGIN);
    invalidateBounds();
    _label->setPosition(_indent, (_height - _label->textHeight()) / 2);
    _highlight->setSize(_width, _height);
    // Made by the first call and found by name in later ones, so a reused renderer keeps a single
    // line. The cast relies on no other kind of child bearing this name.
    if (Node* line = childByName("separator"))
        static_cast<Quad*>(line)->setSize(_width, 1);
    else
        emplaceChild<Quad>(_width, 1.0f, SEPARATOR, "separator");
    childByName("separator")->setY(_height - 1);
}

void DefaultItemRenderer::setSelected(bool selected) {
    _highlight->setVisible(selected);
}

List::List(UiContext& ui, float width, float height, std::string styleName)
    : ScrollContainer(ui, width, height, ScrollAxis::Vertical)
    , _styleName(std::move(styleName)) {
    const Look& look = ui.styles.look(ControlKind::List, _styleName);
    _minRowHeight = look.height.value_or(DEFAULT_ROW_HEIGHT);
    _indent = indentOf(look);
    _measureFormat = rowFormat(look);
    addEventListener(TOUCH, [this](Event& event) {
        if (const auto* touch = event.payloadAs<TouchEvent>(); touch && touch->isTap())
            handleTap(*touch);
    });
}

float List::rowWidth() const {
    return std::max(0.0f, viewSize().x - _padding.left - _padding.right);
}

void List::setItems(std::vector<ListItem> items, KeepScroll keep) {
    // Taken out before measure() writes the new labels, so that it can compare old with new and
    // keep the height of a row whose label is the same.
    std::vector<std::string> previous = std::move(_measuredLabels);
    _items = std::move(items);
    // Either way a selection dropped here does not call onChange.
    if (keep == KeepScroll::No) {
        _selected = -1;
        setScrollPosition({0, 0});
    } else if (_selected >= static_cast<int>(_items.size())) {
        _selected = -1;
    }
    // Rows past the old count have no height yet, so measuring is forced from there on.
    measure(previous.size(), &previous);
    showRowsAgain();
}

void List::appendItems(std::vector<ListItem> items) {
    // Earlier rows keep their heights unless the width changed, but all tops are rebuilt: the row
    // that used to be last now has a gap after it.
    std::size_t from = _items.size();
    std::move(items.begin(), items.end(), std::back_inserter(_items));
    measure(from);
    layoutRows();
}

void List::refreshItems() {
    // With no row active, layoutRows() has to fetch renderers and call setItem() on them; rows
    // left active would only be moved.
    releaseAll();
    _measuredWidth = -1.0f; // every row again
    measure(0);
    layoutRows();
}

void List::setRendererFactory(RendererFactory factory) {
    // Releasing first brings every renderer into the pool, where the loop can remove it. Any left
    // there would be handed out by acquire() in place of the new factory's. Heights are not
    // measured again, since they come from the row height function or the label text, not from the
    // renderer.
    releaseAll();
    for (ListItemRenderer* renderer : _pool)
        (void)content().removeChild(*renderer);
    _pool.clear();
    _factory = std::move(factory);
    layoutRows();
}

void List::setRowHeight(RowHeight rowHeight) {
    _rowHeight = std::move(rowHeight);
    refreshItems();
}

void List::setFixedRowHeight(float height) {
    setRowHeight([height](const ListItem&, std::size_t, float) { return height; });
}

void List::setGap(float gap) {
    _gap = std::max(gap, 0.0f);
    refreshItems();
}

void List::setPadding(Insets padding) {
    _padding = padding;
    refreshItems();
}

float List::measureRow(std::size_t index, float width) const {
    // A negative height counts as 0, which keeps the tops in rising order for the search in
    // layoutRows().
    if (_rowHeight)
        return std::max(_rowHeight(_items[index], index, width), 0.0f);
    // The default rows: as many lines as the text needs at the row's width.
    TextSize text = measureText(_items[index].label, *_measureFormat, std::max(0.0f, width - 2 * _indent));
    return std::max(_minRowHeight, text.height + 2 * ROW_TEXT_MARGIN);
}

void List::measure(std::size_t from, std::vector<std::string>* previous) {
    std::size_t n = _items.size();
    float width = rowWidth();
    if (width != _measuredWidth)
        from = 0; // a new width changes every row
    _measuredWidth = width;
    // Resizing leaves the earlier heights at their indexes, which is what allows the loop to skip
    // rows.
    _heights.resize(n, 0.0f);
    _measuredLabels.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i < from) {
            if (!previous)
                continue; // rows before an append stand as measured
            if (i < previous->size() && (*previous)[i] == _items[i].label) {
                _measuredLabels[i] = std::move((*previous)[i]);
                continue;
            }
        }
        _heights[i] = measureRow(i, width);
        _measuredLabels[i] = _items[i].label;
    }
    // One more top than there are rows. Padding 10, heights 60 and 80 and a gap of 5 give 10, 75
    // and 155: no gap follows the last row, and the bottom padding is added only to the content
    // size.
    _tops.assign(n + 1, _padding.top);
    for (std::size_t i = 0; i < n; ++i)
        _tops[i + 1] = _tops[i] + _heights[i] + (i + 1 < n ? _gap : 0.0f);
    setContentSize(Vec2{viewSize().x, _tops[n] + _padding.bottom});
}

// The rows in view show their (possibly new) items again without being made anew.
void List::showRowsAgain() {
    for (auto entry = _active.begin(); entry != _active.end();) {
        if (entry->first >= _items.size()) {
            entry->second->setVisible(false);
            _pool.push_back(entry->second);
            entry = _active.erase(entry);
            continue;
        }
        // Needed because layoutRows() calls setItem() only for rows it fetches a renderer for, and
        // these indexes may now hold other items.
        entry->second->setItem(_items[entry->first], entry->first, rowWidth());
        entry->second->setSelected(static_cast<int>(entry->first) == _selected);
        ++entry;
    }
    layoutRows();
}

float List::rowTop(std::size_t index) const {
    return index < _items.size() ? _tops[index] : 0.0f;
}

float List::rowHeight(std::size_t index) const {
    return index < _heights.size() ? _heights[index] : 0.0f;
}

void List::scrolled() {
    layoutRows();
}

void List::layoutRows() {
    // The tops must match the items. They do not before the first measuring, nor in setItems()
    // when the number of rows changes and the scroll position is reset before measuring. The flag
    // keeps a nested call from altering _active under the loops below.
    if (_layingOut || _tops.size() != _items.size() + 1)
        return;
    _layingOut = true;
    std::size_t n = _items.size();
    float top = scrollPosition().y;
    float bottom = top + viewSize().y;
    // The row before the first top beyond the scroll position is the one at the upper edge: with
    // tops 10 and 75 and a position of 70 the search stops at row 1, so row 0 comes first. A
    // position above the first top also starts at row 0.
    auto it = std::upper_bound(_tops.begin(), _tops.begin() + static_cast<std::ptrdiff_t>(n), top);
    std::size_t first = it == _tops.begin() ? 0 : static_cast<std::size_t>(it - _tops.begin()) - 1;
    std::size_t last = first; // one past the last row in view
    while (last < n && _tops[last] < bottom)
        ++last;

    // Rows that left the view are released before new ones are fetched, so their renderers can be
    // reused at once instead of more being made.
    for (auto entry = _active.begin(); entry != _active.end();) {
        if (entry->first < first || entry->first >= last) {
            entry->second->setVisible(false);
            _pool.push_back(entry->second);
            entry = _active.erase(entry);
        } else {
            ++entry;
        }
    }
    for (std::size_t i = first; i < last; ++i) {
        ListItemRenderer* renderer;
        if (auto found = _active.find(i); found != _active.end()) {
            renderer = found->second;
        } else {
            renderer = &acquire();
            // Set before setItem() so that the renderer's index() is already right there;
            // handleTap() reads it later to tell which row was hit.
            renderer->_index = i;
            renderer->setItem(_items[i], i, rowWidth());
            renderer->setSelected(static_cast<int>(i) == _selected);
            renderer->setVisible(true);
            _active[i] = renderer;
        }
        // Rows that stayed in view are placed too, as a height above them may have changed.
        renderer->setPosition(_padding.left, _tops[i]);
    }
    _layingOut = false;
}

void List::releaseAll() {
    for (auto& [index, renderer] : _active) {
        renderer->setVisible(false);
        _pool.push_back(renderer);
    }
    _active.clear();
}

// A pooled renderer still shows its former row and is hidden, so the caller must set its item,
// selection, visibility and position.
ListItemRenderer& List::acquire() {
    if (!_pool.empty()) {
        ListItemRenderer* renderer = _pool.back();
        _pool.pop_back();
        return *renderer;
    }
    std::unique_ptr<ListItemRenderer> made =
        _factory ? _factory() : std::make_unique<DefaultItemRenderer>(_ui, _styleName, _minRowHeight);
    ENGINE_ASSERT(made, "List: the renderer factory returned null");
    ++_created;
    return static_cast<ListItemRenderer&>(content().addChild(std::move(made)));
}

ListItemRenderer* List::rendererFor(std::size_t index) const {
    auto it = _active.find(index);
    return it == _active.end() ? nullptr : it->second;
}

// An index out of range selects nothing, and an unchanged one ends without a notice. Rows out of
// view need no update here, since layoutRows() sets the selected state when it fetches their
// renderer.
void List::setSelectedIndex(int index, ChangeCause cause) {
    if (index < -1 || index >= static_cast<int>(_items.size()))
        index = -1;
    if (index == _selected)
        return;
    if (_selected >= 0)
        if (ListItemRenderer* old = rendererFor(static_cast<std::size_t>(_selected)))
            old->setSelected(false);
    _selected = index;
    if (index >= 0)
        if (ListItemRenderer* now = rendererFor(static_cast<std::size_t>(index)))
            now->setSelected(true);
    if (onChange)
        onChange(_selected, cause);
}

void List::scrollToIndex(std::size_t index, Seconds duration) {
    if (index >= _items.size())
        return;
    // Leaves the top padding in view above the row: with padding 10, row 0 scrolls to 0 and a row
    // at 75 to 65.
    float y = _tops[index] - _padding.top;
    if (duration.count() <= 0)
        setScrollPosition({0, y});
    else
        scrollTo(0, y, duration);
}

void List::handleTap(const TouchEvent& touch) {
    // A touch that stopped a moving list does not count as a tap on a row.
    if (touchStoppedMotion() || !touch.target)
        return;
    // The touch may have hit a label deep inside a row, so this climbs to the direct child of the
    // content, the level at which acquire() adds renderers.
    for (Node* n = touch.target; n && n != this; n = n->parent()) {
        if (n->parent() == &content()) {
            if (auto* renderer = dynamic_cast<ListItemRenderer*>(n); renderer && renderer->isVisible())
                rowTapped(renderer->index(), *touch.target);
            return;
        }
    }
}

void List::rowTapped(std::size_t index, Node&) {
    if (_selectable)
        setSelectedIndex(static_cast<int>(index), ChangeCause::Tap);
    // Kept last: a handler may take the list down, as Picker's does by closing its pop-up.
    if (onRowTapped)
        onRowTapped(index);
}

} // namespace engine
