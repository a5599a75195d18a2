// LevelTestContainer: the review test offered after sign-up, shown as a pop-up panel: seven
// judgement questions and three word-block questions from "level_test". Once every question is
// answered the answers freeze and a check button fades in; it opens the result (score, a
// recommendation, a link to the beginner course's store page) with "다시하기" and "완료".
#pragma once

#include "engine/display/Node.h"

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Button;
class NineSlice;
class ScrollContainer;
struct UiContext;
} // namespace engine

namespace app {

class BlockQuestionItem;
class ChoiceQuestionItem;
class QuestionColumn;

class LevelTestContainer final : public engine::Node {
public:
    static constexpr float WIDTH = 600.0f;
    // The panel is this much less high than the screen.
    static constexpr float SCREEN_MARGIN = 60.0f;
    static constexpr float TITLE_HEIGHT = 78.0f;
    static constexpr float LIST_TOP = 88.0f;
    static constexpr double CHECK_FADE_SECONDS = 0.2;
    static constexpr int POINTS_PER_QUESTION = 10;

    static constexpr const char* TEST_FILE = "level_test";
    static constexpr const char* TITLE = "복습 문제";
    static constexpr const char* QUESTION_TITLE = "다음 중 빈 칸에 가장 어울리는 말은?";
    static constexpr const char* RESULT_TITLE = "복습 결과";
    static constexpr const char* RETRY_TEXT = "다시하기";
    static constexpr const char* COMPLETE_TEXT = "완료";
    static constexpr const char* STORE_LINK = "<u>다솜 한국어 학당 문법 초급 앱 다운로드</u>";

    // The whole test at once, from the loaded "level_test" file and the running interface.
    LevelTestContainer();
    LevelTestContainer(engine::UiContext& ui, const nlohmann::json& test);

    // What "완료" and "다시하기" call. Without them, "완료" closes the test and "다시하기" starts a
    // new one in its place.
    void setCallbackComplete(std::function<void()> callback) { _complete = std::move(callback); }
    void setCallbackRetry(std::function<void()> callback) { _retry = std::move(callback); }

    // The recommendation of a score: 80 and more, 60 to 79, below 60.
    [[nodiscard]] static std::string recommendationFor(int score);
    // (right judgement questions + right block questions) x 10, as last scored.
    [[nodiscard]] int score() const { return (_scoreNum0 + _scoreNum1) * POINTS_PER_QUESTION; }
    // Every question answered: the answers are frozen and the check button is showing.
    [[nodiscard]] bool isFinished() const { return _finished; }
    [[nodiscard]] engine::Button& checkButton() const { return *_check; }
    [[nodiscard]] engine::ScrollContainer& list() const { return *_list; }

    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, WIDTH, _height}; }
    [[nodiscard]] std::string describe() const override { return "LevelTestContainer"; }

private:
    void build();
    void answered();
    void keepMissesForReview();
    // Only questions with a part inside the panel are drawn.
    void showQuestionsInView();
    void showResult();
    void complete();
    void retry();
    void openStore();

    engine::UiContext& _ui;
    const nlohmann::json& _test;
    float _height = 0.0f;
    engine::NineSlice* _background = nullptr;
    engine::ScrollContainer* _list = nullptr;
    engine::Button* _check = nullptr;
    engine::Node* _resultDialog = nullptr;
    std::vector<ChoiceQuestionItem*> _judgements;
    std::vector<BlockQuestionItem*> _blockQuestions;
    QuestionColumn* _column = nullptr;
    std::function<void()> _complete;
    std::function<void()> _retry;
    int _scoreNum0 = 0;
    int _scoreNum1 = 0;
    bool _finished = false;
};

} // namespace app
