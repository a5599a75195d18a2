/*
 * Loads a board page by page and switches between its list, a write panel and a post opened by the
 * owner. A request's answer is turned into items kept in a deque, and the list's rows point into
 * that deque, filtered by the search text. Pulling the list past its end requests the next page,
 * while a reset empties items and rows together and starts again from page 1. The flags for
 * writing, for an open post and for a page having arrived decide together whether the write button
 * and the empty notice show.
 */
#include "src/view/comm/BoardListContainer.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/List.h"
#include "engine/ui/TextInput.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/component/PopUpDialog.h"
#include "src/net/NetManager.h"
#include "src/utils/DateUtils.h"
#include "src/view/comm/BoardItem.h"
#include "src/view/comm/BoardListItemRenderer.h"

namespace app {

namespace {

constexpr float FIELD_X = 20.0f;
constexpr float LIST_BOTTOM_SPACE = 120.0f;
constexpr float EMPTY_NOTICE_Y = 160.0f;
const engine::Color PANEL_COLOUR = engine::Color::fromRgb(0xFFFFFF);

} // namespace

BoardListContainer::BoardListContainer(engine::UiContext& ui, float height, PictureCache& pictures,
                                       std::string category)
    : Node("boardList")
    , _ui(ui)
    , _pictures(pictures)
    , _width(static_cast<float>(AppSettings::width))
    , _height(height)
    , _category(std::move(category))
    , _textFormat(BoardListItemRenderer::textFormat(ui.styles)) {
    _list = &emplaceChild<engine::List>(ui, _width, height);
    _list->setName("postList");
    // The last post can be read clear of the write button.
    _list->setPadding({0, 0, LIST_BOTTOM_SPACE, 0});
    _list->setRendererFactory(
        [this] { return std::make_unique<BoardListItemRenderer>(_ui, _pictures, _textFormat); });
    // The height is measured from the row's label, which rowsOf() fills with the post's text, in
    // the same format object the renderers get. The lambda holds its own share of that format.
    _list->setRowHeight([format = _textFormat](const engine::ListItem& item, std::size_t, float width) {
        return BoardListItemRenderer::heightFor(item.label, *format, width);
    });
    // Only a tap on a real row opens a post; the -1 that choose() sets to clear the selection is
    // ignored.
    _list->onChange = [this](int row, engine::ChangeCause cause) {
        if (row >= 0 && cause == engine::ChangeCause::Tap)
            choose(row);
    };
    watchScroll();

    _emptyNotice = &emplaceChild<engine::Label>(ui, Services::SYS_TXT()["INFO_NO_POST"], "gray-font-style");
    _emptyNotice->setName("emptyNotice");
    _emptyNotice->setTouchable(false);
    _emptyNotice->format().align = engine::HAlign::Centre;
    _emptyNotice->setWidth(_width);
    _emptyNotice->setY(EMPTY_NOTICE_Y);
    _emptyNotice->setVisible(false);

    _writeButton = &emplaceChild<engine::Button>(ui);
    _writeButton->setName("btn_writePost");
    _writeButton->setSkins("btn_writePost");
    _writeButton->setPosition(_width - _writeButton->size().x - WRITE_BUTTON_MARGIN,
                              height - _writeButton->size().y - WRITE_BUTTON_MARGIN);
    // Shown once a page has arrived.
    _writeButton->setVisible(false);
    _writeButton->onTriggered = [this] {
        setWritingPost(true);
    };
}

BoardListContainer::~BoardListContainer() = default;

void BoardListContainer::loadData(bool afterPost) {
    if (afterPost)
        reset();
    requestPage();
}

// The new category is stored before the request reads it. Once that request is out, a late answer
// for the former board no longer has the latest number and is dropped.
void BoardListContainer::setCategory(std::string category) {
    _category = std::move(category);
    loadData(true);
}

// Nothing is requested here: the list stays empty until loadData() is called, which then asks for
// page 1 because the page count is back to 0.
void BoardListContainer::reset() {
    _items.clear();
    _list->setItems({});
    _loadedPages = 0;
    _allLoaded = false;
    // A fresh first page is read from its top.
    _rememberedScroll = 0.0f;
    _emptyNotice->setVisible(false);
}

void BoardListContainer::requestPage() {
    DateUtils::initLocalDate();
    _writeButton->setVisible(false);
    _canWrite = false;
    _emptyNotice->setVisible(false);
    if (!Services::hasNet())
        return;
    const std::uint64_t request = ++_request;
    Services::toggleLoadingSpinner(true);
    // A page that comes after its list has gone still frees the screen behind the spinner.
    Services::net().getBoardList(
        _category, _loadedPages + 1, CONTENT_NUM_PER_PAGE,
        [this, alive = lifetime().weak(), request](engine::Result<std::vector<Post>> reply) {
            // This check has to come before any member is read, even _request, because the
            // container may already be destroyed when the answer arrives.
            if (!alive.isAlive()) {
                Services::toggleLoadingSpinner(false);
                return;
            }
            if (request != _request)
                return;
            if (!reply) {
                pageFailed();
                return;
            }
            std::vector<BoardItem> posts;
            posts.reserve(reply->size());
            for (const Post& post : *reply)
                posts.push_back(BoardItem::fromPost(post));
            pageArrived(std::move(posts));
        });
}

void BoardListContainer::pageArrived(std::vector<BoardItem> posts) {
    _canWrite = true;
    _writeButton->setVisible(!_isWritingPost && !_isShowContentPost);
    // Marks where the new posts begin, so that only their rows are appended and the rows already
    // listed stay as they are.
    const std::size_t from = _items.size();
    for (auto& post : posts)
        _items.push_back(std::move(post));
    _list->appendItems(rowsOf(from));
    Services::toggleLoadingSpinner(false);
    // Moving the posts out left the vector's length unchanged, so it still tells how full the page
    // was. A short page is the last: 32 posts come as 15, 15 and 2. With exactly 30, a third,
    // empty page is needed to find the end.
    if (posts.size() < static_cast<std::size_t>(CONTENT_NUM_PER_PAGE))
        _allLoaded = true;
    // Set after the new rows are in, so the learner stays at the place of the pull instead of
    // returning to the top.
    _list->setScrollPosition({0, _rememberedScroll});
    ++_loadedPages;
    showEmptyNotice();
}

// The list keeps what it had and the same page is asked for at the next pull past the end. The
// learner is told, or an unreachable board would look like an empty one.
void BoardListContainer::pageFailed() {
    Services::toggleLoadingSpinner(false);
    const TextTable& texts = Services::SYS_TXT();
    PopUpDialog::show(_ui, texts["INFO"], texts["INFO_CONN"], PopUpDialog::ForConfirm::Yes);
}

// From the start of a scroll to its end, a pull beyond the end asks for the next page, once.
void BoardListContainer::watchScroll() {
    _list->onScrollStart = [this] {
        _watchingScroll = !_allLoaded;
    };
    _list->onScroll = [this] {
        if (!_watchingScroll || _allLoaded)
            return;
        const float y = _list->scrollPosition().y;
        if (y <= _list->maxScrollPosition().y)
            return;
        // Cleared before the scrolling is stopped, so a further scroll notice cannot request the
        // same page twice.
        _watchingScroll = false;
        _list->stopScrolling();
        _rememberedScroll = y;
        requestPage();
    };
    _list->onScrollEnd = [this] {
        _watchingScroll = false;
    };
}

void BoardListContainer::choose(int row) {
    const auto& rows = _list->items();
    auto* const* value = std::any_cast<BoardItem*>(&rows[static_cast<std::size_t>(row)].value);
    _list->setSelectedIndex(-1);
    if (!value)
        return;
    BoardItem& item = **value;
    // The like button only marks the post.
    if (item.tapLike) {
        // The mark is used up here; left set, it would keep the next tap on this row from opening
        // the post.
        item.tapLike = false;
        return;
    }
    _isShowContentPost = true;
    _list->setVisible(false);
    _writeButton->setVisible(false);
    _emptyNotice->setVisible(false);
    // The owner receives a reference into _items, which is valid only until the list is reset.
    if (onDetail)
        onDetail(item);
}

// Passing true only records the state, since choose() has already hidden the list. Passing false
// brings back the list, and the write button only if a page has arrived and no post is being
// written.
void BoardListContainer::setShowContentPost(bool shown) {
    _isShowContentPost = shown;
    if (shown)
        return;
    _list->setVisible(true);
    _writeButton->setVisible(_canWrite && !_isWritingPost);
    showEmptyNotice();
}

// Opening twice has no further effect, so text already typed is kept. Closing empties the list
// without requesting anything; the posts come back with the next loadData().
void BoardListContainer::setWritingPost(bool writing) {
    if (writing) {
        if (!_isWritingPost)
            openWritePanel();
        return;
    }
    reset();
    closeWritePanel();
    _list->setVisible(true);
    _writeButton->setVisible(_canWrite);
}

void BoardListContainer::openWritePanel() {
    _isWritingPost = true;
    CacheData::recentContentText.clear();
    _list->setVisible(false);
    _emptyNotice->setVisible(false);

    auto& panel = emplaceChild<engine::Node>("writePanel");
    _writePanel = &panel;
    panel.emplaceChild<engine::Quad>(_width, _height, PANEL_COLOUR, "writePanelBackground");
    auto& field =
        panel.emplaceChild<engine::TextInput>(_ui, _width - 2 * FIELD_X, 0.0f, "style-name-normal-input");
    _writeField = &field;
    field.setName("writeField");
    field.setLines(engine::Lines::Multiple);
    field.setMaxChars(MAX_POST_CHARS);
    field.setPrompt(WRITE_PROMPT);
    field.setX(FIELD_X);
    // The typed text is mirrored into CacheData at each change, so it can still be read there
    // after the panel and its field are gone.
    field.onChange = [this] {
        CacheData::recentContentText = _writeField->text();
    };
    field.onFocusIn = [this] {
        fitWriteField(true);
    };
    field.onFocusOut = [this] {
        fitWriteField(false);
    };
    panel.addEventListener(engine::SOFT_KEYBOARD_SHOWN, [this](engine::Event&) { fitWriteField(true); });
    // While the field still has the focus, the first fit keeps it at half height. Clearing the
    // focus then leads to onFocusOut, which fits it again.
    panel.addEventListener(engine::SOFT_KEYBOARD_HIDDEN, [this](engine::Event&) {
        fitWriteField(false);
        if (_writeField)
            _writeField->clearFocus();
    });
    // The field was created with height 0 and gets its real height here.
    fitWriteField(false);

    _writeButton->setVisible(false);
    if (onWrite)
        onWrite();
}

void BoardListContainer::closeWritePanel() {
    _isWritingPost = false;
    if (!_writePanel)
        return;
    // It may be closing from inside one of its own field's notices.
    _writeField->onFocusOut = nullptr;
    _writeField->clearFocus();
    _writePanel->setVisible(false);
    // Removal is deferred because a handler of the panel or its field may still be running. Both
    // pointers are cleared at once, so a later notice finds no field and does nothing.
    _writePanel->removeFromParentLater();
    _writePanel = nullptr;
    _writeField = nullptr;
}

// Half the stage while the keyboard is up (or the field has the focus), else down to the bottom
// margin: the field never lies under the keyboard.
void BoardListContainer::fitWriteField(bool keyboardUp) {
    if (!_writeField)
        return;
    const auto stageHeight = static_cast<float>(AppSettings::height);
    const float listTop = localToGlobal({0, 0}).y;
    const bool up = keyboardUp || _writeField->hasFocus();
    const float height = up ? stageHeight / 2 - listTop : stageHeight - listTop - WRITE_FIELD_BOTTOM;
    _writeField->setSize(_writeField->size().x, std::max(0.0f, height));
}

// Looks at the loaded posts, not the rows, so a search that hides every post does not claim that
// the board is empty. It also waits until the last page is known to have come.
void BoardListContainer::showEmptyNotice() {
    _emptyNotice->setVisible(_allLoaded && _items.empty() && !_isWritingPost && !_isShowContentPost);
}

// Searches only what is loaded and requests nothing; pages that arrive later pass through the same
// filter in rowsOf().
void BoardListContainer::setSearchText(std::string search) {
    if (search == _search)
        return;
    _search = std::move(search);
    _list->setItems(rowsOf(0));
}

// Each row keeps the address of its item. Appending to the end of a deque leaves those addresses
// valid, which a vector would not guarantee.
std::vector<engine::ListItem> BoardListContainer::rowsOf(std::size_t from) {
    std::vector<engine::ListItem> rows;
    for (std::size_t i = from; i < _items.size(); ++i) {
        BoardItem& item = _items[i];
        if (item.matches(_search))
            rows.push_back({item.content, &item});
    }
    return rows;
}

// Compares addresses, not contents, and gives -1 for an item the search has filtered out. Row and
// item numbers differ as soon as a search hides a post.
int BoardListContainer::rowOf(const BoardItem& item) const {
    const auto& rows = _list->items();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* const* value = std::any_cast<BoardItem*>(&rows[i].value);
        if (value && *value == &item)
            return static_cast<int>(i);
    }
    return -1;
}

// The loop goes on after a match, so if the same post was loaded twice, both copies get the count.
// The item is changed even when it has no row, so the new count is there when the search shows it
// again.
void BoardListContainer::updateReplyCount(std::int64_t itemNo, int count) {
    for (auto& item : _items) {
        if (item.item_no != itemNo)
            continue;
        item.reply_cnt = count;
        const int row = rowOf(item);
        if (row < 0)
            continue;
        const auto index = static_cast<std::size_t>(row);
        if (auto* renderer = _list->rendererFor(index))
            renderer->setItem(_list->items()[index], index, _list->rowWidth());
    }
}

// Setting the same item again makes each existing renderer rebuild its row; rows without a
// renderer are skipped.
void BoardListContainer::refreshFlags() {
    for (std::size_t i = 0; i < _list->items().size(); ++i) {
        if (auto* renderer = _list->rendererFor(i))
            renderer->setItem(_list->items()[i], i, _list->rowWidth());
    }
}

} // namespace app
