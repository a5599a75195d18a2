/*
 * Runs the board screen: a list of posts with a chapter filter, a text search, a detail panel and
 * a panel for writing. The constructor builds the nodes and joins them through callbacks, then
 * starts the first load. Choosing a chapter or typing a search changes what the list is asked for,
 * while post() sends the pending text to the list's current category. The flags for the open tree,
 * the search and leaving, together with the list's own state, decide what the back action closes
 * next.
 */
#include "src/view/BoardView.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TreeList.h"
#include "protocol/Boards.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/app/SubTitles.h"
#include "src/app/ViewID.h"
#include "src/component/NationFlag.h"
#include "src/component/PictureCache.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ProfileBar.h"
#include "src/component/TitleBar.h"
#include "src/net/NetManager.h"
#include "src/theme/CustomTheme.h"
#include "src/utils/TextColours.h"
#include "src/view/comm/BoardListContainer.h"
#include "src/view/comm/ContentDetailContainer.h"
#include "src/view/comm/PostText.h"

namespace app {

// Read when a view is built and again when a chapter is chosen, so it must not change while a
// board is open.
std::string BoardView::MODE = BoardView::QUESTION;

namespace {

constexpr float POST_BUTTON_MARGIN = 10.0f;
constexpr float FILTER_X = 20.0f;
constexpr float FILTER_Y = 10.0f;
constexpr float FILTER_TEXT_SIZE = 24.0f;
constexpr float FILTER_CARET_ROOM = 44.0f;
constexpr float SEARCH_GAP = 16.0f;
constexpr float FIELD_RIGHT = 20.0f;
constexpr float FIELD_HEIGHT = 60.0f;
constexpr float TREE_WIDTH = 570.0f;
constexpr float TREE_BOTTOM = 40.0f; // the veil shows below the tree
const engine::Color BACKDROP = engine::Color::fromRgb(0xEEF3F5);
const engine::Color SEARCH_BAR = engine::Color::fromRgb(0xFFFFFF);
const engine::Color SEARCH_BAR_LINE = engine::Color::fromRgb(0xE6E0D6);
const engine::Color VEIL = engine::Color::fromRgb(0x000000);
const engine::Color FILTER_TEXT = engine::Color::fromRgb(text_colours::TEAL);

// Two levels only, lessons and their chapters, so a tree location holds one or two indexes;
// chooseInTree() relies on that.
std::vector<engine::TreeEntry> filterEntries() {
    std::vector<engine::TreeEntry> entries;
    for (const auto& lesson : SubTitles::treeData()) {
        engine::TreeEntry entry{lesson.text, {}, {}};
        for (const auto& chapter : lesson.children)
            entry.children.push_back({chapter.text, {}, {}});
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

BoardView::BoardView(engine::UiContext& ui)
    : Screen(ViewID::BOARD_VIEW)
    , _ui(ui)
    , _isQuestion(MODE != SOCIAL)
    , _pictures(std::make_unique<PictureCache>()) {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    if (auto* bar = Services::profileBar())
        bar->hide();
    emplaceChild<engine::Quad>(width, height, BACKDROP, "boardBackdrop");

    const float searchTop = TitleBar::HEIGHT;
    const float listTop = searchTop + SEARCH_BAR_HEIGHT;
    _list =
        &emplaceChild<BoardListContainer>(ui, height - listTop, *_pictures, categoryOf(MODE, std::nullopt));
    _list->setY(listTop);
    // The callbacks use buttons and panels that are created further down, so none of them may run
    // before the constructor has filled those pointers.
    _list->onWrite = [this] {
        _searchButton->setVisible(false);
        _postButton->setVisible(true);
    };
    // The detail panel covers the area from the search bar down, so the bar is hidden here;
    // goBack() shows it again.
    _list->onDetail = [this](BoardItem& item) {
        _searchBar->setVisible(false);
        _detail->setData(item);
    };

    addTree();
    addSearchBar();

    _detail = &emplaceChild<ContentDetailContainer>(ui, height - searchTop, *_pictures);
    _detail->setY(searchTop);
    // Passes a new reply count back to the matching row, so the list need not be loaded again.
    _detail->onReplyCount = [this](std::int64_t itemNo, int count) {
        _list->updateReplyCount(itemNo, count);
    };

    auto& title = emplaceChild<TitleBar>(ui, _isQuestion ? QUESTION_TITLE : SOCIAL_TITLE);
    title.onBack = [this] {
        goBack();
    };
    _postButton = &emplaceChild<engine::Button>(ui);
    _postButton->setName("btn_topCheck");
    _postButton->setSkins("btn_topCheck");
    _postButton->setMinTouchSize({90, 90});
    // Right-aligned by the button's own width, which is why the skins are set before this.
    _postButton->setPosition(width - _postButton->size().x - POST_BUTTON_MARGIN, TitleBar::BACK_Y);
    _postButton->setVisible(false);
    _postButton->onTriggered = [this] {
        post();
    };
    setBackHandler([this] { goBack(); });

    NationFlag::require(*this, [this] { _list->refreshFlags(); });
    // Comes last, when all the nodes that the list's callbacks touch exist.
    _list->loadData();
}

BoardView::~BoardView() = default;

// The free board ignores the chapter. On the question board no chapter means all questions, and a
// chosen pair, counted from 0, gives the number of one board.
std::string BoardView::categoryOf(const std::string& mode, std::optional<std::pair<int, int>> chapter) {
    if (mode == SOCIAL)
        return std::to_string(protocol::FREE_BOARD);
    if (!chapter)
        return protocol::ALL_QUESTIONS;
    return std::to_string(protocol::questionBoard(chapter->first, chapter->second));
}

// Both numbers count from 0 and are shown from 1: (0, 2) gives "Lesson 1-3".
std::string BoardView::chapterLabel(int lesson, int chapter) {
    return "Lesson " + std::to_string(lesson + 1) + "-" + std::to_string(chapter + 1);
}

void BoardView::addSearchBar() {
    const auto width = static_cast<float>(AppSettings::width);
    auto& bar = emplaceChild<engine::Node>("searchBar");
    _searchBar = &bar;
    bar.setY(TitleBar::HEIGHT);
    bar.emplaceChild<engine::Quad>(width, SEARCH_BAR_HEIGHT, SEARCH_BAR, "searchBarBackground");
    bar.emplaceChild<engine::Quad>(width, 2.0f, SEARCH_BAR_LINE, "searchBarLine").setY(SEARCH_BAR_HEIGHT - 2);

    _filterButton = &bar.emplaceChild<engine::Button>(_ui, ALL, std::string());
    _filterButton->setName("btn_boardFilter");
    _filterButton->setSkins("btn_boardFilter");
    if (auto* label = _filterButton->labelNode()) {
        label->format().size = FILTER_TEXT_SIZE;
        label->setColor(FILTER_TEXT);
    }
    // The label keeps clear of the caret at the right end.
    _filterButton->setLabelOffset({-FILTER_CARET_ROOM / 2, 0});
    _filterButton->setPosition(FILTER_X, FILTER_Y);
    _filterButton->onTriggered = [this] {
        toggleTree();
    };
    // The free board has no chapters to choose among.
    _filterButton->setEnabled(_isQuestion);

    _searchButton = &bar.emplaceChild<engine::Button>(_ui);
    _searchButton->setName("btn_search");
    _searchButton->setSkins("btn_search");
    _searchButton->setMinTouchSize(CustomTheme::ICON_TOUCH_SIZE);
    // The bar is laid out from left to right: each x starts from the width of the control before
    // it, and the field takes what is left up to its right margin.
    const float searchX = FILTER_X + _filterButton->size().x + SEARCH_GAP;
    _searchButton->setPosition(searchX, (SEARCH_BAR_HEIGHT - _searchButton->size().y) / 2);
    _searchButton->onTriggered = [this] {
        toggleSearch();
    };

    const float fieldX = searchX + _searchButton->size().x + SEARCH_GAP;
    _searchField = &bar.emplaceChild<engine::TextInput>(_ui, width - fieldX - FIELD_RIGHT, FIELD_HEIGHT,
                                                        "style-name-search-input");
    _searchField->setName("searchField");
    _searchField->setPosition(fieldX, (SEARCH_BAR_HEIGHT - FIELD_HEIGHT) / 2);
    // Off until toggleSearch() opens it, so the field takes input only during a search.
    _searchField->setEnabled(false);
    // The list is given the text on each change; Enter only closes the field and keeps the filter.
    _searchField->onChange = [this] {
        _list->setSearchText(_searchField->text());
    };
    _searchField->onEnter = [this] {
        closeSearch();
    };
}

void BoardView::addTree() {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    const float top = TitleBar::HEIGHT + SEARCH_BAR_HEIGHT;
    // Starts below the search bar, so the filter button stays uncovered and can close the tree
    // again.
    _veil = &emplaceChild<engine::Quad>(width, height - top, VEIL, "veil");
    _veil->setY(top);
    _veil->setAlpha(0.0f);
    _veil->setVisible(false);
    // A tap counts only once the fade-in has finished, so taps made while the veil is still
    // appearing do not close the tree.
    _veil->addEventListener(engine::TOUCH, [this](engine::Event& event) {
        const auto* touch = event.payloadAs<engine::TouchEvent>();
        if (touch && touch->isTap() && _veilUp)
            hideTree();
    });
    _tree = &emplaceChild<engine::TreeList>(_ui, TREE_WIDTH, height - top - TREE_BOTTOM);
    _tree->setName("chapterTree");
    _tree->setPosition((width - TREE_WIDTH) / 2, top);
    _tree->setEntries(filterEntries());
    _tree->setVisible(false);
    // Only a user's tap is a choice. Changes made by code, such as clearing the selection in
    // hideTree(), are passed over.
    _tree->onSelect = [this](const std::optional<engine::TreeLocation>& location, engine::ChangeCause cause) {
        if (location && cause == engine::ChangeCause::Tap)
            chooseInTree(*location);
    };
}

void BoardView::toggleTree() {
    if (_treeShown)
        hideTree();
    else
        showTree();
}

void BoardView::showTree() {
    _treeShown = true;
    _veilUp = false;
    _tree->setVisible(true);
    _veil->setVisible(true);
    _veil->setTouchable(true);
    engine::TweenOptions options;
    options.onComplete = [this] {
        _veilUp = true;
    };
    // An earlier fade-out may still be running; left alive, its completion would hide the veil
    // that has just been shown.
    engine::killTweensOf(_ui.app.animator(), *_veil);
    engine::tweenNode(_ui.app.animator(), *_veil, engine::Seconds{VEIL_SECONDS}, std::move(options))
        .to(engine::NodeProperty::Alpha, VEIL_ALPHA);
    _list->setAlpha(DIMMED_LIST_ALPHA);
    // The search stays off while the tree is open, so the two ways of filtering are not used at
    // once. hideTree() undoes this and the dimming.
    _searchButton->setEnabled(false);
    _searchButton->setAlpha(DIMMED_SEARCH_ALPHA);
}

void BoardView::hideTree() {
    _treeShown = false;
    _veilUp = false;
    // Lessons are closed and the selection cleared, so the tree opens in the same state next time.
    for (std::size_t lesson = 0; lesson < _tree->entries().size(); ++lesson)
        _tree->setExpanded({lesson}, false);
    _tree->setSelectedLocation(std::nullopt);
    _tree->setVisible(false);
    // Fading out, it lets the board beneath have the touches already.
    _veil->setTouchable(false);
    engine::TweenOptions options;
    // The veil stays visible until the fade ends. If the tree is reopened before that, showTree()
    // kills this tween, so the veil is not hidden.
    options.onComplete = [veil = _veil] {
        veil->setVisible(false);
    };
    engine::killTweensOf(_ui.app.animator(), *_veil);
    engine::tweenNode(_ui.app.animator(), *_veil, engine::Seconds{VEIL_SECONDS}, std::move(options))
        .to(engine::NodeProperty::Alpha, 0.0f);
    _list->setAlpha(1.0f);
    _searchButton->setEnabled(true);
    _searchButton->setAlpha(1.0f);
}

void BoardView::chooseInTree(const std::vector<std::size_t>& location) {
    const engine::TreeEntry* entry = _tree->entryAt(location);
    if (!entry)
        return;
    // A lesson only opens or closes its chapters (the tree has done that).
    if (location.size() == 1 && !entry->children.empty()) {
        // Opening a lesson is not a choice of board, so the row does not stay selected and the
        // tree stays open.
        _tree->setSelectedLocation(std::nullopt);
        return;
    }
    _tree->scrollToLocation(location);
    // A single index that gets this far is a row without children, and it stands for all chapters.
    if (location.size() == 1) {
        _chapter.reset();
        _filterLabel = ALL;
    } else {
        // Row 0 is "전체"; the lessons follow it.
        _chapter = std::pair{static_cast<int>(location[0]) - 1, static_cast<int>(location[1])};
        // Location {3, 1} gives the pair (2, 1), because row 0 is not a lesson, and the label
        // reads "Lesson 3-2".
        _filterLabel = chapterLabel(_chapter->first, _chapter->second);
    }
    _filterButton->setLabel(_filterLabel);
    hideTree();
    // The old search text goes before the category changes, so the new board is not filtered by
    // words typed for the last one.
    clearSearch();
    _list->setCategory(categoryOf(MODE, _chapter));
}

void BoardView::toggleSearch() {
    if (_searching) {
        closeSearch();
        return;
    }
    // The filter button is blanked and switched off during a search; _filterLabel still holds the
    // text that closeSearch() puts back.
    _searching = true;
    _filterButton->setEnabled(false);
    _filterButton->setLabel({});
    _searchField->setEnabled(true);
    _searchField->focus();
}

void BoardView::closeSearch() {
    if (!_searching)
        return;
    _searching = false;
    _filterButton->setEnabled(_isQuestion);
    // With text left in the field the list is still filtered by it, so the label stays blank.
    // Choosing in the tree sets the label and clears the text.
    if (_searchField->text().empty())
        _filterButton->setLabel(_filterLabel);
    _searchField->setEnabled(false);
}

void BoardView::clearSearch() {
    // No notification, because onChange would pass the empty text to the list and the next line
    // does that already.
    _searchField->setText({}, engine::Notify::No);
    _list->setSearchText({});
}

// The pending text goes to the board shown; the question board wants a chapter first.
void BoardView::post() {
    const std::string text = CacheData::recentContentText;
    // A text of MIN_POST_CHARS characters or fewer is not sent, and no message is shown. The
    // network is checked here because it is used further down.
    if (PostText::characterCount(text) <= MIN_POST_CHARS || !Services::hasNet())
        return;
    const TextTable& texts = Services::SYS_TXT();
    if (_isQuestion && !_chapter) {
        PopUpDialog::show(_ui, texts["INFO"], texts["INFO_CHOOSE_CHAPTER"], PopUpDialog::ForConfirm::Yes);
        return;
    }
    Services::toggleLoadingSpinner(true);
    // The reply may come after the screen is gone and the callback uses `this`, so it is bound to
    // the view's lifetime. goBack() turns the spinner off itself for a reply still awaited.
    Services::net().addContent(_list->category(), text, lifetime().guard([this](engine::Status sent) {
        Services::toggleLoadingSpinner(false);
        if (!sent) {
            // Nothing is lost: the panel stays open with the text.
            const TextTable& texts = Services::SYS_TXT();
            PopUpDialog::show(_ui, texts["INFO"], texts["INFO_CONN"], PopUpDialog::ForConfirm::Yes);
            return;
        }
        // Success restores the buttons that onWrite had swapped, closes the writing panel and
        // loads the list again so that it can show the new post.
        _postButton->setVisible(false);
        _searchButton->setVisible(true);
        _list->setWritingPost(false);
        _list->loadData(true);
    }));
}

// Each call undoes one layer: first the open tree, then the detail panel, then the writing panel.
// Only when none of them is open does the screen itself finish.
void BoardView::goBack() {
    if (_leaving)
        return;
    if (_treeShown) {
        hideTree();
        return;
    }
    if (_list->isShowContentPost()) {
        _detail->reset();
        _list->setShowContentPost(false);
        _searchBar->setVisible(true);
        return;
    }
    if (_list->isWritingPost()) {
        // The writing panel closes without sending, and the buttons return to how they were before
        // onWrite.
        _list->setWritingPost(false);
        _postButton->setVisible(false);
        _searchButton->setVisible(true);
        _list->loadData(true);
        return;
    }
    // Set before the event goes out, so a second back action while the screen is leaving does not
    // report completion twice.
    _leaving = true;
    Services::toggleLoadingSpinner(false);
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
