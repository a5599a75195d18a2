/*
 * Runs a chapter's practice as up to three full-width pages in a horizontal scroller. A finished
 * page reports its score, which raises the check button; a tap on it moves to the next page or,
 * after the last, opens the result dialog, grants rewards and stores progress. From the dialog the
 * learner leaves or enters review, where pages are swiped by hand and reports no longer count.
 * _pages, _pageFiles, _totalQuizNums and _totalScoreNums share one index, the page's position.
 */
#include "src/view/PracticeView.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageIndicator.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ReviewManager.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/app/ToastSink.h"
#include "src/app/ViewID.h"
#include "src/component/CheckButton.h"
#include "src/component/PopUpDialog.h"
#include "src/component/PracticeHeader.h"
#include "src/component/PracticeKit.h"
#include "src/component/ProfileBar.h"
#include "src/component/ScoreBar.h"
#include "src/content/PracticeContent.h"
#include "src/net/NetManager.h"
#include "src/view/study/PracticePage.h"
#include "src/view/study/PracticeType0.h"
#include "src/view/study/PracticeType1.h"
#include "src/view/study/PracticeType2.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

// Compared as string views, so the characters have to match and not merely the pointers. The
// constructor listens under the page's name, which this keeps equal to the one published by the
// screen.
static_assert(std::string_view(PracticeView::COMPLETE_ITEM) == PracticePage::COMPLETE_ITEM);

namespace {

constexpr std::uint32_t PAGE_BACKGROUND = 0xFFFFFF;
constexpr const char* GOLD_ICON = "historyGold";

// A reward that is due, with its gold looked up once for both the toast and the sum.
struct Reward {
    int typeNo;
    int gold;
};

std::string goldSuffix(int gold) {
    return " (" + std::to_string(gold) + "G)";
}

} // namespace

PracticeView::PracticeView(engine::UiContext& ui)
    : Screen(ViewID::PRACTICE_VIEW)
    , _ui(ui)
    , _width(static_cast<float>(AppSettings::width))
    , _height(static_cast<float>(AppSettings::height))
    , _lesson(CacheData::currentLesson + 1)
    , _chapter(CacheData::currentChapter + 1) {
    // It slides over the study screen, so nothing of that may show through.
    emplaceChild<engine::Quad>(_width, _height, engine::Color::fromRgb(PAGE_BACKGROUND), "background");

    _scroller = &emplaceChild<engine::ScrollContainer>(ui, _width, _height - TOP_BAR_HEIGHT,
                                                       engine::ScrollAxis::Horizontal);
    _scroller->setName("pages");
    _scroller->setY(TOP_BAR_HEIGHT);
    _scroller->setPageSize(engine::Vec2{});
    _scroller->setElasticEdges(false);
    // The pages change only through the check button while the learner works.
    _scroller->setScrollsByTouch(false);
    _scroller->onScrollStart = [this] {
        scrollStarted();
    };
    _scroller->onScrollEnd = [this] {
        scrollEnded();
    };

    // The header and the scroller must exist before the pages, since setPracticeItems() fills the
    // one and sets the title of the other.
    addTopBar();
    setPracticeItems();
    addCheckButton();
    // Fill-in pages get this screen as the host of their option layer, once the check button is in
    // place.
    for (auto* page : _pages)
        if (auto* fillIn = dynamic_cast<PracticeType2*>(page))
            fillIn->attachOptionLayer(*this, _width, _height);

    // The screens on the way here hide it already; its corner is the back button's.
    if (auto* bar = Services::profileBar())
        bar->hide();

    setBackHandler([this] { leave(); });
}

int PracticeView::scoreOf(const std::vector<int>& questions, const std::vector<int>& right) {
    // Weighs questions, not pages, and rounds down: 22 right of 23 gives 2200 / 23 = 95, so 100
    // means that nothing was missed. No questions at all give 0 instead of a division by zero.
    const long total = std::accumulate(questions.begin(), questions.end(), 0L);
    const long correct = std::accumulate(right.begin(), right.end(), 0L);
    return total > 0 ? static_cast<int>(correct * 100 / total) : 0;
}

const std::string& PracticeView::titleText() const {
    return _header->titleText();
}

void PracticeView::addTopBar() {
    _header = &emplaceChild<PracticeHeader>(_ui, _width);
    _header->onBack = [this] {
        leave();
    };
}

void PracticeView::setPracticeItems() {
    auto* assets = Services::assets();
    const float pageHeight = _height - TOP_BAR_HEIGHT;
    const char* files[] = {ReviewRef::SENTENCES, ReviewRef::BLOCKS, ReviewRef::FILL_IN};
    for (int kind = 0; kind < 3; ++kind) {
        const nlohmann::json* file = assets ? assets->json(files[kind]) : nullptr;
        // A kind without data for this chapter gets no page, so the number of pages varies from
        // none to three.
        if (!file || !PracticeContent::checkChapterData(*file, _lesson, _chapter))
            continue;
        std::unique_ptr<PracticePage> page;
        switch (kind) {
        case 0:
            page = std::make_unique<PracticeType0>(_ui, _width, pageHeight);
            break;
        case 1:
            page = std::make_unique<PracticeType1>(_ui, _width, pageHeight);
            break;
        default:
            page = std::make_unique<PracticeType2>(_ui, _width, pageHeight);
            break;
        }
        page->setData(*file, _lesson, _chapter);
        page->setX(_width * static_cast<float>(_pages.size()));
        // The position among the pages made, not the kind: if the blocks are missing, the fill-in
        // page gets position 1. The listener must carry this number, as it indexes the score
        // lists.
        const std::size_t position = _pages.size();
        page->addEventListener(PracticePage::COMPLETE_ITEM,
                               [this, position](engine::Event& event) { pageReported(position, event); });
        // The scroller's content owns the page; _pages only points to it.
        _pages.push_back(&static_cast<PracticePage&>(_scroller->content().addChild(std::move(page))));
        _pageFiles.push_back(files[kind]);
        _totalQuizNums.push_back(0);
        _totalScoreNums.push_back(0);
    }
    // Hidden pages leave the measured bounds, so the scroller is told its length.
    _scroller->setContentSize(engine::Vec2{_width * static_cast<float>(_pages.size()), pageHeight});

    _header->setPages(static_cast<int>(_pages.size()), 0);
    _header->setTitle(_pages.empty() ? std::string() : _pages.front()->title());
    showOnlyPage(0);
}

void PracticeView::addCheckButton() {
    _check = &emplaceChild<CheckButton>(_ui, _width, _height);
    _check->onTriggered = [this] {
        checkTapped();
    };
}

void PracticeView::pageReported(std::size_t page, const engine::Event& event) {
    // Reports count only from the page in front, and only until the result is shown, so the totals
    // behind the score cannot change afterwards.
    if (_review || _resultShown || static_cast<int>(page) != _current)
        return;
    // A report with a score means the page is finished. One without it takes the check button away
    // again, while totals reported earlier stay until the next score replaces them.
    if (const auto* score = event.payloadAs<PageScore>()) {
        _totalQuizNums[page] = score->questions;
        _totalScoreNums[page] = score->right;
        slideCheckButton(true);
    } else {
        slideCheckButton(false);
    }
}

void PracticeView::slideCheckButton(bool up) {
    _check->slide(up);
}

void PracticeView::checkTapped() {
    // A tap while the button is down or on its way there does not count, so a double tap cannot
    // skip a page.
    if (!_check->isUp())
        return;
    slideCheckButton(false);
    if (_current + 1 >= static_cast<int>(_pages.size())) {
        showResultDialog();
        return;
    }
    scrollToPage(_current + 1);
}

void PracticeView::scrollToPage(int page) {
    // Set before the scroll starts, because scrollStarted() reads it to tell this move from one
    // made by a finger.
    _target = page;
    _scroller->scrollToPage(page, 0, engine::Seconds{PAGE_SCROLL_SECONDS});
}

void PracticeView::scrollStarted() {
    // The pages the move passes show while it runs: the neighbours under a finger, every page on
    // the way to a target.
    const int from = _target >= 0 ? std::min(_current, _target) : _current - 1;
    // Going from page 2 to page 0 shows pages 0 to 2. A swipe from page 1 also shows 0 to 2, as
    // its direction is not known yet; bounds beyond the ends match no page.
    const int to = _target >= 0 ? std::max(_current, _target) : _current + 1;
    for (std::size_t i = 0; i < _pages.size(); ++i)
        _pages[i]->setVisible(static_cast<int>(i) >= from && static_cast<int>(i) <= to);
}

void PracticeView::scrollEnded() {
    // Cleared so that the next move counts as a swipe unless scrollToPage() sets a target again.
    _target = -1;
    _current = _scroller->horizontalPageIndex();
    _header->setSelectedPage(_current);
    if (_current < static_cast<int>(_pages.size()))
        _header->setTitle(_pages[static_cast<std::size_t>(_current)]->title());
    showOnlyPage(_current);
}

void PracticeView::showOnlyPage(int page) {
    for (std::size_t i = 0; i < _pages.size(); ++i)
        _pages[i]->setVisible(static_cast<int>(i) == page);
}

void PracticeView::showResultDialog() {
    if (_resultShown)
        return;
    // Also closes pageReported(), so late reports from a page change nothing.
    _resultShown = true;
    const int score = scoreOf(_totalQuizNums, _totalScoreNums);
    auto dialog = std::make_unique<PopUpDialog>(_ui, RESULT_TITLE, std::string());
    dialog->setName("practiceResult");
    dialog->setBody(std::make_unique<ScoreBar>(_ui, score));
    dialog->setLabelConfirmButton(REVIEW_TEXT);
    dialog->setLabelCancelButton(LEAVE_TEXT);
    // The dialog belongs to the pop-up manager and may outlast this screen, hence the guards.
    dialog->setConfirmCallback(lifetime().guard([this] { setReviewMode(); }));
    dialog->setCancelCallback(lifetime().guard([this] { leave(); }));
    // Put up before the writes, so that a notice about a failed one comes after the result and not
    // beneath it. Without a pop-up manager the rewards and progress are still stored.
    if (_ui.popUps)
        _ui.popUps->addPopUp(std::move(dialog));
    // Both are tried; one notice tells the learner of either failing.
    const bool rewarded = grantRewards(score);
    const bool stored = updateProgress(score);
    if (!rewarded || !stored)
        PopUpDialog::showNotice(_ui, LocalSaveData::WRITE_FAILED_TEXT);
}

bool PracticeView::grantRewards(int score) {
    // The questions answered wrong are kept for review with this event's writes.
    LocalSaveData::Update update;
    addMissesTo(update);
    auto* rewards = Services::rewardManager();
    // Without a reward manager only the missed questions are written; having none to write counts
    // as success.
    if (!rewards)
        return update.isEmpty() || static_cast<bool>(update.commit());
    // The key under which rewards are remembered, counted from 1: the first lesson's third chapter
    // is "1_3".
    const std::string info = std::to_string(_lesson) + "_" + std::to_string(_chapter);
    // The practice reward is due on every run. The other two are added only if they were not yet
    // granted for this chapter, and full marks also need a score of 100.
    std::vector<Reward> due{{PRACTICE_REWARD, RewardManager::getInfoByTypeNo(PRACTICE_REWARD).sub}};
    if (score == 100 && !rewards->checkRewardedBefore(FULL_MARKS_REWARD, info))
        due.push_back({FULL_MARKS_REWARD, RewardManager::getInfoByTypeNo(FULL_MARKS_REWARD).sub});
    if (!rewards->checkRewardedBefore(CHAPTER_REWARD, info))
        due.push_back({CHAPTER_REWARD, RewardManager::getInfoByTypeNo(CHAPTER_REWARD).sub});

    // The records and their gold are stored together; the toasts and the server's logs follow
    // only what was stored.
    std::vector<RewardManager::Grant> grants;
    std::vector<ToastEntry> toasts;
    int gold = 0;
    for (const Reward& reward : due) {
        grants.push_back(RewardManager::addRewardTo(update, reward.typeNo, info));
        toasts.push_back({GOLD_ICON, grants.back().title + goldSuffix(reward.gold)});
        gold += reward.gold;
    }
    // Raised once by the whole sum, in the same update as the records, so gold is never stored
    // without its record or the other way round.
    update.setGold(update.gold() + gold);
    if (!update.commit())
        return false;
    RewardManager::reportAndShow(grants, toasts);
    return true;
}

void PracticeView::addMissesTo(LocalSaveData::Update& update) const {
    auto* assets = Services::assets();
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        const nlohmann::json* file = assets ? assets->json(_pageFiles[i]) : nullptr;
        if (!file)
            continue;
        // Each miss is filed under its page's own content file, since an item number alone does
        // not tell the three kinds apart.
        for (int item : _pages[i]->missedItems())
            ReviewManager::addMissTo(update, *file, {_pageFiles[i], _lesson, _chapter, item});
    }
}

bool PracticeView::updateProgress(int score) {
    // The members count from 1, the stored progress from 0.
    const int lesson = _lesson - 1;
    const int chapter = _chapter - 1;
    // -1 (never practised) is lower than any score; texts count by their value.
    if (LocalSaveData::progressEntry(lesson, chapter) >= score)
        return true;
    if (!LocalSaveData::setProgressEntry(lesson, chapter, score))
        return false;
    // Read after the write above, so the list sent to the server already holds the new score. From
    // here on the result is true, as the local write has succeeded.
    const auto progress = LocalSaveData::progressStudy();
    if (!progress || lesson >= static_cast<int>(progress->size()) || !Services::hasNet())
        return true;
    std::string scores;
    // The server gets the whole lesson, not just this chapter: scores of 80, none and 100 become
    // "80,-1,100".
    for (std::size_t i = 0; i < (*progress)[static_cast<std::size_t>(lesson)].size(); ++i) {
        if (i > 0)
            scores += ",";
        scores += std::to_string(LocalSaveData::progressEntry(lesson, static_cast<int>(i)));
    }
    // Not awaited: the local progress stands whatever the server answers.
    Services::net().setUserProgress(_lesson, scores);
    return true;
}

void PracticeView::setReviewMode() {
    // Set first, so that anything the pages report while they switch to review is ignored.
    _review = true;
    _check->retire();
    // The check button is gone now, so swiping becomes the way between pages.
    _scroller->setScrollsByTouch(true);
    for (auto* page : _pages)
        page->setReviewMode();
    scrollToPage(0);
}

void PracticeView::leave() {
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
