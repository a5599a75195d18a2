// PracticeView: a chapter's practice: up to three pages (sentence choice, word blocks, fill-in),
// worked through one after another with the check button, then a result dialog that grants the
// practice rewards, keeps the best score as the chapter's progress and offers review or leaving.
// Leaving before the result leaves no trace.
#pragma once

#include "engine/ui/Screen.h"
#include "src/app/LocalSaveData.h"
#include "src/component/CheckButton.h"
#include "src/component/PracticeHeader.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
class PageIndicator;
class ScrollContainer;
struct UiContext;
} // namespace engine

namespace app {

class PracticePage;

class PracticeView final : public engine::Screen {
public:
    static constexpr const char* COMPLETE_ITEM = "completeItem";
    static constexpr float TOP_BAR_HEIGHT = PracticeHeader::HEIGHT;
    static constexpr float CHECK_BOTTOM_GAP = CheckButton::BOTTOM_GAP;
    static constexpr double CHECK_SLIDE_SECONDS = CheckButton::SLIDE_SECONDS;
    static constexpr double PAGE_SCROLL_SECONDS = 0.3;

    static constexpr const char* RESULT_TITLE = "학습 결과";
    static constexpr const char* REVIEW_TEXT = "검토하기";
    static constexpr const char* LEAVE_TEXT = "나가기";
    // The rewards of a completed practice: every time, full marks once, the chapter once.
    static constexpr int PRACTICE_REWARD = 2;
    static constexpr int FULL_MARKS_REWARD = 3;
    static constexpr int CHAPTER_REWARD = 1;

    explicit PracticeView(engine::UiContext& ui);

    // score = right answers / questions over all pages x 100, the fraction cut off.
    [[nodiscard]] static int scoreOf(const std::vector<int>& questions, const std::vector<int>& right);

    [[nodiscard]] const std::vector<PracticePage*>& pages() const { return _pages; }
    [[nodiscard]] int currentPage() const { return _current; }
    [[nodiscard]] const std::vector<int>& totalQuizNums() const { return _totalQuizNums; }
    [[nodiscard]] const std::vector<int>& totalScoreNums() const { return _totalScoreNums; }
    [[nodiscard]] engine::Button& checkButton() const { return *_check; }
    [[nodiscard]] bool isCheckButtonUp() const { return _check->isUp(); }
    [[nodiscard]] bool isInReview() const { return _review; }
    [[nodiscard]] engine::ScrollContainer& pageScroller() const { return *_scroller; }
    [[nodiscard]] const std::string& titleText() const;

    [[nodiscard]] std::string describe() const override { return "PracticeView"; }

private:
    void addTopBar();
    void setPracticeItems();
    void addCheckButton();
    void pageReported(std::size_t page, const engine::Event& event);
    void slideCheckButton(bool up);
    void checkTapped();
    void scrollStarted();
    void scrollEnded();
    void scrollToPage(int page);
    void showOnlyPage(int page);
    void showResultDialog();
    // The three practice rewards, their gold and one toast; the titles in grant order. Both
    // return false when their writes could not be stored (then nothing of them was).
    [[nodiscard]] bool grantRewards(int score);
    [[nodiscard]] bool updateProgress(int score);
    void addMissesTo(LocalSaveData::Update& update) const;
    void setReviewMode();
    void leave();

    engine::UiContext& _ui;
    float _width = 0.0f;
    float _height = 0.0f;
    int _lesson = 1;  // from 1
    int _chapter = 1; // from 1
    engine::ScrollContainer* _scroller = nullptr;
    PracticeHeader* _header = nullptr;
    CheckButton* _check = nullptr;
    std::vector<PracticePage*> _pages;
    std::vector<const char*> _pageFiles; // the content file of each page
    std::vector<int> _totalQuizNums;
    std::vector<int> _totalScoreNums;
    int _current = 0;
    int _target = -1; // the page a scroll by code is heading for
    bool _resultShown = false;
    bool _review = false;
};

} // namespace app
