// StudyView: one chapter, as a row of full-width pages the learner swipes through - the
// conversation, one grammar page per grammar point, the chapter's question board - under a top bar
// with page indicators and the title. It loads the chapter's pictures behind the learning-goal
// cover, brings up the practice button at the last grammar page and releases the pictures when the
// learner goes back. It records no progress.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/ui/Screen.h"
#include "src/content/StudyContent.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Label;
class ScrollContainer;
struct UiContext;
} // namespace engine

namespace app {

class ConversationPageBase;
class GrammarPage;
class QuestionPageBase;

class StudyView final : public engine::Screen {
public:
    static constexpr const char* ATLAS_NAME = "atlas_study";
    static constexpr float TOP_BAR_HEIGHT = 150.0f;
    static constexpr double GOAL_FADE_SECONDS = 0.25;
    // The practice button slides up until its bottom is this far above the stage's bottom.
    static constexpr float PRACTICE_BOTTOM_GAP = 61.0f;
    static constexpr double PRACTICE_SLIDE_SECONDS = 0.2;
    static constexpr float GOAL_PICTURE_CENTRE = 0.15f; // of the stage height
    static constexpr float LOADING_Y = 0.8f;            // of the stage height
    static constexpr float GOAL_TITLE_WIDTH = 446.0f;
    // A question is sent only when longer than this, in characters.
    static constexpr std::size_t MIN_QUESTION_CHARS = 3;

    explicit StudyView(engine::UiContext& ui);
    ~StudyView() override;

    // The chapter's folder: "conversation/Lesson1/Chapter3" for lesson 0, chapter 2.
    [[nodiscard]] static std::string chapterFolder(int lesson, int chapter);
    // The board category of a chapter's questions: (lesson + 1) x 100 + chapter, both from 0.
    [[nodiscard]] static std::string questionCategory(int lesson, int chapter);

    // The pages exist (the goal cover is fading out or gone).
    [[nodiscard]] bool hasPages() const { return _pages != nullptr; }
    [[nodiscard]] int grammarPageCount() const { return static_cast<int>(_grammarPages.size()); }
    [[nodiscard]] GrammarPage* grammarPage(int index) const;
    [[nodiscard]] engine::ScrollContainer* pages() const { return _pages; }
    [[nodiscard]] QuestionPageBase* questionPage() const { return _questionPage; }
    [[nodiscard]] ConversationPageBase* conversationPage() const { return _conversationPage; }
    // The page shown, from 0 (the conversation) to grammar pages + 1 (the board).
    [[nodiscard]] int currentPage() const;

    [[nodiscard]] std::string describe() const override { return "StudyView"; }

private:
    // The one line each that makes the pages supplied by the conversation and board work.
    std::unique_ptr<ConversationPageBase> makeConversationPage(bool skipEntrance);
    std::unique_ptr<QuestionPageBase> makeQuestionPage();

    void collectEntries();
    void addGoalCover();
    void addTopBar();
    void addPracticeButton();
    void startLoading();
    void loadingStepDone();
    void buildPages(bool skipEntrance);
    void followScroll();
    void setCurrentIndicator(int page);
    void setTitle(const std::string& title);
    void slidePracticeButtonUp();
    void openPractice();
    void sendQuestion();
    void goBack();
    void close();

    engine::UiContext& _ui;
    int _lesson = 0;
    int _chapter = 0;
    std::string _chapterTitle;
    std::vector<GrammarEntry> _entries;

    engine::Node* _goalCover = nullptr;
    engine::Node* _topBar = nullptr;
    engine::Image* _topBarLayer = nullptr; // belongs to the conversation page: fades as it leaves
    engine::Button* _backButton = nullptr;
    engine::Button* _postButton = nullptr;
    engine::Label* _title = nullptr;
    std::vector<engine::Image*> _indicators;
    std::vector<std::pair<std::string, std::string>> _indicatorSkins; // normal, current
    engine::Button* _practiceButton = nullptr;
    bool _practiceButtonUp = false;

    engine::ScrollContainer* _pages = nullptr;
    ConversationPageBase* _conversationPage = nullptr;
    std::vector<GrammarPage*> _grammarPages;
    QuestionPageBase* _questionPage = nullptr;
    int _currentIndicator = -1;

    engine::AnimationHandle _loadingTimer;
    int _loadingStepsLeft = 2; // the chapter folder and the least loading time
    bool _leaving = false;
};

} // namespace app
