/*
 * Shows one chapter as a horizontal row of full-width pages: a conversation, the grammar pages,
 * then a question board. The constructor prepares the bar and the practice button hidden, then
 * either builds the pages at once after a return from practice or puts up a cover until a timer
 * and the picture folder are both done. Once built, the scroll position drives the rest:
 * followScroll derives indicators, fades, page visibility and late loading from it. CacheData
 * carries the chosen chapter and the return flag between views, and _leaving lets only the first
 * exit through.
 */
#include "src/view/StudyView.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/app/SubTitles.h"
#include "src/app/ViewID.h"
#include "src/component/LoadingContainer.h"
#include "src/component/PopUpDialog.h"
#include "src/net/NetManager.h"
#include "src/utils/SoundManager.h"
#include "src/view/study/ConversationPage.h"
#include "src/view/study/GrammarPage.h"
#include "src/view/study/QuestionBoardPage.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace app {

namespace {

constexpr float BACK_MARGIN = 10.0f;
constexpr float INDICATOR_ROW_Y = 42.0f; // centre line of the page indicators
constexpr float INDICATOR_GAP = 10.0f;
constexpr float TITLE_Y = 78.0f;
constexpr float TITLE_HEIGHT = 56.0f;
constexpr float TITLE_WIDTH = 440.0f;
constexpr float GOAL_TEXT_GAP = 24.0f;
constexpr float GOAL_HEADING_SIZE = 30.0f;
constexpr float GOAL_TITLE_SIZE = 48.0f;
// Positions within one page width; a snap can end a hair short of the page.
constexpr float PAGE_EPSILON = 1e-3f;

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "오늘" is six
// bytes but counts as 2, so Korean text is not measured three times too long.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

// The order matters: buildPages sizes its pages from _entries, fills the top bar and reads the
// practice button's height, so all three must exist before it can run, which on a return from
// practice is inside this constructor.
StudyView::StudyView(engine::UiContext& ui)
    : Screen(ViewID::STUDY_VIEW)
    , _ui(ui)
    , _lesson(CacheData::currentLesson)
    , _chapter(CacheData::currentChapter)
    , _chapterTitle(SubTitles::title(CacheData::currentLesson, CacheData::currentChapter)) {
    // Only the study screen's own visit collects them; the game's grammar view sets a page.
    if (CacheData::currentPageNum == -1)
        collectEntries();
    addTopBar();
    addPracticeButton();
    if (CacheData::popFromSubView) {
        // Back from practice: the pictures are still loaded and the learner saw the goal already.
        CacheData::popFromSubView = false;
        // The flag is cleared first, so it serves one return only and the next ordinary visit
        // loads behind the cover again.
        buildPages(true);
        return;
    }
    addGoalCover();
    startLoading();
}

// Once _pages is set, buildPages has already stopped the shared indicator, and stopping it again
// could end a wait that belongs to another view. Only a view destroyed while still loading has to
// stop it.
StudyView::~StudyView() {
    if (auto* loading = Services::loadingInd(); loading && !_pages)
        loading->stop();
}

// Both indices start at 0 and the folder names at 1: lesson 0, chapter 2 gives
// "conversation/Lesson1/Chapter3". Loading and releasing both build the name here, so they agree
// on it.
std::string StudyView::chapterFolder(int lesson, int chapter) {
    return "conversation/Lesson" + std::to_string(lesson + 1) + "/Chapter" + std::to_string(chapter + 1);
}

// The lesson is counted from 1 but the chapter from 0: lesson 0, chapter 2 gives "102". Categories
// stay distinct between lessons only while chapter indices are below 100.
std::string StudyView::questionCategory(int lesson, int chapter) {
    return std::to_string((lesson + 1) * 100 + chapter);
}

std::unique_ptr<ConversationPageBase> StudyView::makeConversationPage(bool skipEntrance) {
    return std::make_unique<ConversationPage>(_ui, skipEntrance);
}

std::unique_ptr<QuestionPageBase> StudyView::makeQuestionPage() {
    return std::make_unique<QuestionBoardPage>(_ui);
}

// With no asset store, no file or an unreadable one, _entries stays empty and the row is just the
// conversation followed by the board.
void StudyView::collectEntries() {
    auto* assets = Services::assets();
    const std::string name = StudyContent::grammarFileName(_lesson);
    const auto* file = assets ? assets->json(name) : nullptr;
    if (!file)
        return;
    // A damaged file reads as a chapter without grammar pages; the conversation and board remain.
    if (auto grammar = StudyContent::readGrammar(*file, name))
        _entries = StudyContent::chapter(*grammar, _chapter);
}

// The index counts grammar pages alone, from 0, so grammarPage(0) is page 1 of the scrolling row.
// An index out of range, or a call before the pages are built, gives null.
GrammarPage* StudyView::grammarPage(int index) const {
    return index >= 0 && index < grammarPageCount() ? _grammarPages[static_cast<std::size_t>(index)]
                                                    : nullptr;
}

void StudyView::addGoalCover() {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    auto& cover = emplaceChild<engine::Node>("goalCover");
    _goalCover = &cover;
    if (auto background = _ui.styles.picture("introCBg")) {
        auto& image = cover.emplaceChild<engine::Image>(*background, "introCBg");
        image.setSize(width, height);
    } else {
        cover.emplaceChild<engine::Quad>(width, height, engine::Color::fromRgb(0x00BCD4));
    }
    // y is the line the texts hang from. With a goal picture it moves down to the picture's bottom
    // edge; without one the heading starts just below the intended centre.
    float y = height * GOAL_PICTURE_CENTRE;
    if (auto goal = _ui.styles.picture("learningGoal")) {
        auto& image = cover.emplaceChild<engine::Image>(*goal, "learningGoal");
        image.setPosition((width - image.size().x) / 2, y - image.size().y / 2);
        y += image.size().y / 2;
    }
    auto& heading = cover.emplaceChild<engine::Label>(_ui, Services::SYS_TXT()["PUP_STUDY"]);
    heading.setName("goalHeading");
    heading.format().size = GOAL_HEADING_SIZE;
    heading.setWidth(width);
    heading.setPosition(0, y + GOAL_TEXT_GAP);
    auto& title = cover.emplaceChild<engine::Label>(_ui, _chapterTitle);
    title.setName("goalTitle");
    title.format().size = GOAL_TITLE_SIZE;
    title.setColor(engine::Color::fromRgb(0x000000));
    title.setShrinkToFit(true);
    title.setWidth(GOAL_TITLE_WIDTH);
    // Placed from the heading's measured height, so the heading needs its text, size and width
    // before this line.
    title.setPosition((width - GOAL_TITLE_WIDTH) / 2, heading.y() + heading.textHeight() + GOAL_TEXT_GAP);
    if (auto* loading = Services::loadingInd()) {
        loading->setY(height * LOADING_Y);
        loading->start();
    }
}

// The bar is filled while hidden and shown by buildPages, which also adds the page indicators to
// it. The bar's own background stays as it is; only _topBarLayer fades with the scroll.
void StudyView::addTopBar() {
    const auto width = static_cast<float>(AppSettings::width);
    auto& bar = emplaceChild<engine::Node>("topBar");
    _topBar = &bar;
    bar.setVisible(false);
    if (auto background = _ui.styles.picture("topBarBg"))
        bar.emplaceChild<engine::Image>(*background, "topBarBg").setTouchable(false);
    if (auto layer = _ui.styles.picture("topBar")) {
        _topBarLayer = &bar.emplaceChild<engine::Image>(*layer, "topBarLayer");
        _topBarLayer->setTouchable(false);
    }

    _backButton = &bar.emplaceChild<engine::Button>(_ui, "style-name-back-button");
    _backButton->setName("btn_back");
    _backButton->setPosition(BACK_MARGIN, BACK_MARGIN);
    _backButton->onTriggered = [this] {
        goBack();
    };

    _postButton = &bar.emplaceChild<engine::Button>(_ui);
    _postButton->setName("btn_topCheck");
    _postButton->setSkins("btn_topCheck");
    _postButton->setMinTouchSize({90, 90});
    // Right-aligned from the button's own width, hence after its skin and touch size are set.
    _postButton->setPosition(width - _postButton->size().x - BACK_MARGIN, BACK_MARGIN);
    // Stays hidden here; buildPages hands the button to the question page, and sendQuestion hides
    // it again while a question is on its way.
    _postButton->setVisible(false);
    _postButton->onTriggered = [this] {
        sendQuestion();
    };

    _title = &bar.emplaceChild<engine::Label>(_ui, _chapterTitle, "style-title-label");
    _title->setName("studyTitle");
    _title->setTouchable(false);
    _title->setShrinkToFit(true);
    _title->setWidth(TITLE_WIDTH);
    _title->setHeight(TITLE_HEIGHT);
    _title->setPosition((width - TITLE_WIDTH) / 2, TITLE_Y);
}

void StudyView::addPracticeButton() {
    auto& button = emplaceChild<engine::Button>(_ui, Services::SYS_TXT()["PRACTICE"], "ui-font-style");
    _practiceButton = &button;
    button.setName("btn_test_n");
    button.setSkins("btn_test_n");
    button.setPressedScale(0.98f);
    // Waits below the stage until the learner reaches the last grammar page.
    button.setPosition((static_cast<float>(AppSettings::width) - button.size().x) / 2,
                       static_cast<float>(AppSettings::height));
    button.setVisible(false);
    button.onTriggered = [this] {
        openPractice();
    };
}

void StudyView::startLoading() {
    // Sets the shortest time the cover stays up: the pages are built when the later of this timer
    // and the folder load finishes. Dividing by 1000.0 keeps fractions, so 1500 ms would be 1.5 s
    // and not 1 s.
    _loadingTimer =
        engine::delayedCall(_ui.app.animator(), *this, engine::Seconds{AppSettings::LOADING_MILSEC / 1000.0},
                            [this] { loadingStepDone(); })
            .handle();
    // close() releases the atlas by this name. A return from practice skips this method and relies
    // on the name left here by the earlier visit.
    CacheData::curLoadedGrmAtlasName = ATLAS_NAME;
    auto* assets = Services::assets();
    if (!assets) {
        // With nothing to load, the load step is counted at once; otherwise the timer alone would
        // never bring the counter to zero.
        loadingStepDone();
        return;
    }
    assets->enqueueFolder(chapterFolder(_lesson, _chapter));
    // A folder that fails to load is not reported: the pages show the pictures that are there.
    assets->loadQueue(nullptr,
                      lifetime().guard([this](const std::vector<std::string>&) { loadingStepDone(); }));
}

// Called once by the timer and once by the load, in either order; the call that brings the counter
// to zero builds the pages.
void StudyView::loadingStepDone() {
    if (--_loadingStepsLeft == 0)
        buildPages(false);
}

void StudyView::buildPages(bool skipEntrance) {
    if (auto* loading = Services::loadingInd())
        loading->stop();
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    // With 3 grammar entries the row has 5 pages: the conversation at 0, grammar at 1 to 3 and the
    // board at 4. followScroll and goBack rely on this numbering.
    const int count = static_cast<int>(_entries.size());

    auto pages =
        std::make_unique<engine::ScrollContainer>(_ui, width, height, engine::ScrollAxis::Horizontal);
    pages->setName("studyPages");
    pages->setPageSize(engine::Vec2{width, 0});
    pages->setElasticEdges(false);
    // Hidden pages must not shorten the row.
    pages->setContentSize(engine::Vec2{width * static_cast<float>(count + 2), height});
    // Inserted at index 0 so that the cover, top bar and practice button, added earlier, stay in
    // front. The node tree owns the pages; the pointers kept here and below only refer to them.
    _pages = &static_cast<engine::ScrollContainer&>(addChildAt(std::move(pages), 0));

    auto& row = _pages->content();
    _conversationPage = &static_cast<ConversationPageBase&>(row.addChild(makeConversationPage(skipEntrance)));
    for (int k = 0; k < count; ++k) {
        auto page =
            std::make_unique<GrammarPage>(_ui, _entries[static_cast<std::size_t>(k)], k, width, height);
        page->setX(width * static_cast<float>(k + 1));
        // The last examples can scroll clear of the practice button floating over them.
        page->setBottomInset(_practiceButton->size().y + PRACTICE_BOTTOM_GAP);
        _grammarPages.push_back(&static_cast<GrammarPage&>(row.addChild(std::move(page))));
    }
    auto question = makeQuestionPage();
    question->setX(width * static_cast<float>(count + 1));
    // Hidden until the learner scrolls past the last grammar page; followScroll then shows it and
    // starts its first load.
    question->setVisible(false);
    question->setPostButton(*_postButton);
    _questionPage = &static_cast<QuestionPageBase&>(row.addChild(std::move(question)));

    // Indicators: the conversation, each grammar page, the board; none can be touched.
    _indicatorSkins.clear();
    _indicatorSkins.emplace_back("topBtn_conversation_n", "topBtn_conversation_s");
    for (int k = 0; k < count; ++k)
        _indicatorSkins.emplace_back("navigator_n", "navigator_s");
    _indicatorSkins.emplace_back("topBtn_question_n", "topBtn_question_s");
    // The first pass sums the widths with a gap before each indicator but the first, the second
    // places them from the centred start. Widths 40, 10, 10, 10, 40 with gaps of 10 make 150, so
    // on a width of 640 the row starts at 245.
    float rowWidth = 0.0f;
    for (const auto& [normal, current] : _indicatorSkins) {
        auto& indicator = _topBar->emplaceChild<engine::Image>();
        indicator.setName("indicator" + std::to_string(_indicators.size()));
        indicator.setTouchable(false);
        if (auto region = _ui.styles.picture(normal))
            indicator.setRegion(*region);
        rowWidth += indicator.size().x + (_indicators.empty() ? 0.0f : INDICATOR_GAP);
        _indicators.push_back(&indicator);
    }
    float x = (width - rowWidth) / 2;
    for (auto* indicator : _indicators) {
        indicator->setPosition(x, INDICATOR_ROW_Y - indicator->size().y / 2);
        x += indicator->size().x + INDICATOR_GAP;
    }

    // Registered only now because goBack asks the pages what to do, and returns without leaving
    // while there are none.
    setBackHandler([this] { goBack(); });
    _topBar->setVisible(true);
    _practiceButton->setVisible(true);
    if (_goalCover) {
        auto& cover = *_goalCover;
        // Touches must reach the pages below while the cover is still fading.
        cover.setTouchable(false);
        engine::TweenOptions options;
        // Captures the node itself, since _goalCover is cleared below, long before the fade ends.
        options.onComplete = [&cover] {
            cover.removeFromParentLater();
        };
        engine::tweenNode(_ui.app.animator(), cover, engine::Seconds{GOAL_FADE_SECONDS}, std::move(options))
            .to(engine::NodeProperty::Alpha, 0.0f);
        _goalCover = nullptr;
    }
    _pages->onScroll = [this] {
        followScroll();
    };
    // No scroll has happened yet, so the first state is set by hand: the current indicator, the
    // bar's fade and the practice button's transparency. It needs the pages and indicators built
    // above.
    followScroll();
}

int StudyView::currentPage() const {
    return _pages ? _pages->horizontalPageIndex() : 0;
}

// Runs for every scroll step, so each costly action is guarded to happen only on a change. x is
// the left edge of the view, w one page width, and x / w therefore the position in pages: x = 960
// with w = 640 is halfway between pages 1 and 2.
void StudyView::followScroll() {
    const float x = _pages->scrollPosition().x;
    const float w = _pages->viewSize().x;
    const auto n = static_cast<float>(_grammarPages.size());
    const int p = currentPage();

    setCurrentIndicator(p);
    // Opaque on the conversation, gone from the first grammar page on: at x = 160 and w = 640 it
    // is 0.75.
    const float topBarAlpha = std::clamp(1.0f - x / w, 0.0f, 1.0f);
    if (_topBarLayer)
        _topBarLayer->setAlpha(topBarAlpha);

    // Past the last grammar page the practice button fades out as the board comes in; with 3
    // grammar pages and w = 640, x = 2240 gives 0.5. In the other branch it fades in over the
    // first page width and then stays at 1. The tolerance keeps a tiny overshoot of the snap from
    // waking the board.
    if (x > n * w + PAGE_EPSILON) {
        _practiceButton->setAlpha(std::clamp(1.0f - (x - n * w) / w, 0.0f, 1.0f));
        if (!_questionPage->isVisible()) {
            _questionPage->setVisible(true);
            setTitle(_chapterTitle);
            // Later visits to the board reuse the load already started instead of asking again.
            if (!_questionPage->isStartedLoad())
                _questionPage->loadData(false);
        }
    } else {
        _practiceButton->setAlpha(std::clamp(x / w, 0.0f, 1.0f));
        if (_questionPage->isVisible())
            _questionPage->setVisible(false);
    }

    // topBarAlpha is above 0 exactly while part of the conversation is in view, so a swipe back
    // shows the page before its edge appears.
    if (!_conversationPage->isVisible() && topBarAlpha > 0.0f) {
        setTitle(_chapterTitle);
        _conversationPage->setVisible(true);
    }

    // True for grammar pages only, and p - 1 turns the row's page number into an index. With no
    // grammar pages it never holds, so the practice button stays below the stage.
    if (p >= 1 && p <= static_cast<int>(_grammarPages.size())) {
        GrammarPage& page = *_grammarPages[static_cast<std::size_t>(p - 1)];
        // The rest of a page's content is drawn when it first becomes current, not while the row
        // is built.
        if (!page.isDrawSubContent())
            page.drawMore();
        if (p == static_cast<int>(_grammarPages.size()) && !_practiceButtonUp)
            slidePracticeButtonUp();
        if (!_questionPage->isVisible() && _title->text() != page.titleText())
            setTitle(page.titleText());
        // Hidden only once it is off the screen, so a swipe never shows a blank half.
        if (x >= w - PAGE_EPSILON)
            _conversationPage->setVisible(false);
        SoundManager::stop();
    }
}

// Restores the old indicator's normal picture, then gives the new one its selected picture. A
// negative _currentIndicator means none is selected yet. The clamp has a valid range because the
// conversation and the board always give at least two indicators.
void StudyView::setCurrentIndicator(int page) {
    if (page == _currentIndicator)
        return;
    auto skinOf = [this](int index, bool current) {
        const auto& skins = _indicatorSkins[static_cast<std::size_t>(index)];
        if (auto region = _ui.styles.picture(current ? skins.second : skins.first))
            _indicators[static_cast<std::size_t>(index)]->setRegion(*region);
    };
    if (_currentIndicator >= 0)
        skinOf(_currentIndicator, false);
    _currentIndicator = std::clamp(page, 0, static_cast<int>(_indicators.size()) - 1);
    skinOf(_currentIndicator, true);
}

void StudyView::setTitle(const std::string& title) {
    if (_title->text() != title)
        _title->setText(title);
}

void StudyView::slidePracticeButtonUp() {
    // Set before the slide starts, so scroll steps during it do not start another. It is not reset
    // here: once up, the button stays up and only its transparency changes.
    _practiceButtonUp = true;
    const float target =
        static_cast<float>(AppSettings::height) - PRACTICE_BOTTOM_GAP - _practiceButton->size().y;
    engine::tweenNode(_ui.app.animator(), *_practiceButton, engine::Seconds{PRACTICE_SLIDE_SECONDS})
        .to(engine::NodeProperty::Y, target);
}

void StudyView::openPractice() {
    if (_leaving)
        return;
    // Leaves without close(), so the chapter's pictures stay loaded for the return, and
    // popFromSubView tells the next study view to skip the cover.
    _leaving = true;
    CacheData::popFromSubView = true;
    dispatchEvent(ViewEvent::SHOW_PRACTICE_VIEW);
}

void StudyView::sendQuestion() {
    const std::string text = CacheData::recentContentText;
    // The text needs more than MIN_QUESTION_CHARS characters, not bytes; text that is too short,
    // or a missing net service, ends the call without a message.
    if (characterCount(text) <= MIN_QUESTION_CHARS || !Services::hasNet())
        return;
    // Hidden until the answer arrives, so the same text cannot be sent twice by tapping again.
    _postButton->setVisible(false);
    Services::toggleLoadingSpinner(true);
    Services::net().addContent(questionCategory(_lesson, _chapter), text,
                               lifetime().guard([this](engine::Status sent) {
                                   // Comes before the outcome is checked, so the spinner ends on
                                   // failure as well as on success.
                                   Services::toggleLoadingSpinner(false);
                                   if (sent) {
                                       _questionPage->loadData(true);
                                       return;
                                   }
                                   // Not lost: the text is still being written, and can be sent again.
                                   _postButton->setVisible(true);
                                   const TextTable& texts = Services::SYS_TXT();
                                   PopUpDialog::show(_ui, texts["INFO"], texts["INFO_CONN"]);
                               }));
}

// The current page decides. The conversation and the board may use up the press through onBack;
// otherwise the conversation plays its exit first and closes afterwards, while a grammar page or
// the board closes at once. Sound stops even when the press is used up.
void StudyView::goBack() {
    SoundManager::stop();
    _loadingTimer.kill();
    if (_leaving || !_pages)
        return;
    const int page = currentPage();
    if (page == 0 && _conversationPage->onBack())
        return;
    if (page == 0) {
        // Set before hide() because close() comes only when the exit has finished; a second press
        // in between must do nothing.
        _leaving = true;
        setTouchable(false);
        clearBackHandler();
        _conversationPage->hide(lifetime().guard([this] { close(); }));
        return;
    }
    // The board is the page after the last grammar page, for example page 4 with 3 grammar pages.
    if (page == grammarPageCount() + 1 && _questionPage->onBack())
        return;
    _leaving = true;
    close();
}

// The final exit, for leaving the chapter and not for going to practice: it gives back what
// startLoading took.
void StudyView::close() {
    setTouchable(false);
    clearBackHandler();
    if (auto* assets = Services::assets()) {
        if (CacheData::curLoadedGrmAtlasName)
            assets->releaseAtlas(*CacheData::curLoadedGrmAtlasName);
        // Also forgets the folder as loaded, so a later requireFolder of this chapter loads it again.
        assets->releaseFolder(chapterFolder(_lesson, _chapter));
        assets->clearQueue();
    }
    // Emptied so that a later close cannot release the same atlas again.
    CacheData::curLoadedGrmAtlasName.reset();
    _entries.clear();
    // Sent last, when the resources are released, so a listener that replaces this view finds
    // nothing left to do here.
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
