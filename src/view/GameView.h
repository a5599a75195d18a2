// GameView: one stage of the game - a three-question O/X quiz in a subway car, answered before the
// seated learner's growing impatience runs out. Three right answers bring the train to the stage's
// place and its reward; a wrong answer or the end of the time shows the sentence explained, with
// a way to the grammar page that teaches it.
#pragma once

#include "engine/core/Clock.h"
#include "engine/ui/Screen.h"
#include "src/content/GameContent.h"
#include "src/utils/TextColours.h"
#include "src/view/study/GrammarSheet.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Label;
class Quad;
class ScrollContainer;
struct UiContext;
namespace skeleton {
class SkeletonNode;
}
} // namespace engine

namespace app {

class GrammarPage;
class ImageBallon;

class GameView final : public engine::Screen {
public:
    static constexpr const char* SKELETON_ASSET = "gameSpine";
    static constexpr const char* HEADING = "O<font color=\"#E87A00\">X</font> 퀴즈";
    static constexpr const char* GAME_OVER_PICTURE = "gm_gameOver";
    static constexpr const char* WELCOME = "환영합니다!";
    static constexpr std::uint32_t PLACE_COLOR = text_colours::TEAL;
    // The timer: "normal", then "grade1" to "grade5", each played once.
    static constexpr int TIMER_STEPS = 6;
    // The tunnel moves this far every 1/60 s of frame time, whatever the frame rate.
    static constexpr float TUNNEL_SPEED = 16.0f * 60.0f; // units per second
    static constexpr float TUNNEL_WIDTH = 640.0f;
    static constexpr float CAR_ZOOM = 1.25f;
    static constexpr float CAR_BOB = 4.0f;
    static constexpr double CAR_BOB_SECONDS = 1.0; // each way: up and down every 2 s
    static constexpr float HOP_RISE = 8.0f;
    static constexpr float HOP_SCALE = 0.77f;
    static constexpr double HOP_SECONDS = 0.05;
    static constexpr double FADE_OUT_SECONDS = 0.7;
    static constexpr double FADE_IN_SECONDS = 0.2;
    static constexpr float WAITING_BUTTON_ALPHA = 0.5f;
    static constexpr double BONUS_TOAST_SECONDS = 1.0;
    static constexpr int BONUS_KIND = 12;
    static constexpr int FIRST_WIN_KIND = 9;
    static constexpr int WIN_KIND = 10;
    static constexpr int THIRD_WIN_KIND = 11;
    static constexpr double GRAMMAR_SLIDE_SECONDS = GrammarSheet::SLIDE_SECONDS;
    static constexpr double WIN_REVEAL_SECONDS = 1.0; // the car leaves; then the place's welcome
    static constexpr double WIN_TOAST_SECONDS = 1.5;  // once the title panel has faded in

    // Where a game stands.
    enum class Phase { CountDown, Question, Between, Lost, Won };

    explicit GameView(engine::UiContext& ui);
    ~GameView() override;

    // The stops of the line in the quiz bar, from its start: the start, eight stops 40 apart of
    // which the first lies 50 from the start, and the end.
    [[nodiscard]] static float stopX(int stop);

    [[nodiscard]] Phase phase() const { return _phase; }
    [[nodiscard]] int stage() const { return _stage; }
    [[nodiscard]] const std::vector<GameQuestion>& exItems() const { return _exItems; }
    [[nodiscard]] int curExSeq() const { return _curExSeq; }
    // -1 while playing, 0 lost, 1 won.
    [[nodiscard]] int isWin() const { return _isWin; }
    // The question on the screen, or the one the game ended on; null when there is none.
    [[nodiscard]] const GameQuestion* currentQuestion() const;
    [[nodiscard]] bool isBonusShown() const { return _bonusShown; }
    [[nodiscard]] engine::skeleton::SkeletonNode* seatedFigure() const { return _figure; }
    // The timer's animation now playing, from 0 ("normal") to 5 ("grade5"); -1 while it stands.
    [[nodiscard]] int timerStep() const { return _timerRunning ? _timerStep : -1; }
    [[nodiscard]] GrammarPage* grammarPage() const { return _grammarSheet ? _grammarSheet->page() : nullptr; }
    [[nodiscard]] bool isGrammarViewUp() const { return _grammarSheet && _grammarSheet->isUp(); }

    [[nodiscard]] std::string describe() const override { return "GameView"; }

private:
    void loadJSONData();
    void loadGrammar();
    void buildScene();
    void addCar(float top);
    void addSeatedFigure(engine::Node& car, engine::Vec2 seat);
    void addQuizBar();
    void addAnswerButtons();
    engine::Image* addImage(engine::Node& parent, const std::string& picture, const std::string& name);
    void moveTunnel(engine::Seconds delta);

    void showCountDown();
    void onCompleteCountDown();
    void updateQuizLabels();
    void placeUnderline();
    void showBonus();
    void grantBonus();
    void initAvatarAnimation();
    void playTimerStep(int step);
    void stopTimer();
    void timerStepEnded();
    void onTriggeredOX(bool answeredO);
    void keepForReview(const GameQuestion& question);
    void hop();
    void fadeToNextQuestion();
    void setAnswerButtonsWaiting(bool waiting);

    void showResult();
    void showLost();
    void darkenCar();
    void addExplanation();
    void showWon();
    void addWinScene();
    void addTitlePanel();
    void grantWinRewards();

    void onTriggerdBtnGrammar();

    void leave();
    void retry();
    void stopPlay();

    engine::UiContext& _ui;
    int _stage = 0;
    int _lesson = 0;
    int _wins = 0; // the stage's wins before this game
    std::vector<GameQuestion> _exItems;
    std::vector<GrammarEntry> _lessonGrammar;
    int _curExSeq = 0;
    int _isWin = -1;
    Phase _phase = Phase::CountDown;
    // What the hooks were when the game opened; put back when it closes.
    std::function<void()> _foundActivate;
    std::function<void()> _foundDeactivate;

    engine::Node* _scene = nullptr; // the whole game, hidden under the grammar view
    engine::Node* _carArea = nullptr;
    engine::Node* _car = nullptr;
    std::vector<engine::Node*> _darkened; // what the loss darkens
    engine::Node* _tunnel = nullptr;
    engine::Image* _tunnelCopies[2] = {nullptr, nullptr};
    float _tunnelOffset = 0.0f;
    bool _tunnelMoving = true;
    engine::Image* _passengers[2] = {nullptr, nullptr}; // left, right
    engine::Image* _loseShadow = nullptr;
    engine::skeleton::SkeletonNode* _figure = nullptr;
    float _figureScale = 1.0f;
    engine::Vec2 _seat;
    ImageBallon* _bonus = nullptr;
    bool _bonusShown = false;

    engine::Node* _quizBar = nullptr;
    engine::Image* _line = nullptr;
    engine::Image* _train = nullptr;
    engine::Label* _heading = nullptr;
    engine::Label* _question = nullptr;
    engine::Quad* _underline = nullptr;
    engine::Node* _countdown = nullptr;
    engine::Button* _oButton = nullptr;
    engine::Button* _xButton = nullptr;
    float _answerButtonsY = 0.0f;
    engine::Button* _backButton = nullptr;

    int _timerStep = 0;
    bool _timerRunning = false;

    GrammarSheet* _grammarSheet = nullptr; // from the grammar button's tap until it has slid down
    bool _leaving = false;
};

} // namespace app
