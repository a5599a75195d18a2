/*
 * Runs one quiz round as a state machine kept in _phase: CountDown, then Question and Between by
 * turns, then Won or Lost. The constructor loads the questions, builds the scene and starts the
 * countdown, whose end opens the first question. onTriggeredOX() then leads to the next question
 * or to showResult(), and timerStepEnded() ends the round when the seated figure's chain of
 * animations runs out. A win stores rewards, a loss explains the question. leave() and retry() are
 * the exits; the destructor frees the game's pictures unless a retry follows.
 */
#include "src/view/GameView.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/ItemManager.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ReviewManager.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/app/ToastSink.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/AvatarDock.h"
#include "src/component/BackgroundScene.h"
#include "src/component/ImageBallon.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ProfileBar.h"
#include "src/net/NetManager.h"
#include "src/utils/ShuffleArray.h"
#include "src/utils/SoundManager.h"
#include "src/view/GameStageView.h"
#include "src/view/study/GrammarSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace app {

namespace {

using engine::NodeProperty;
using engine::Seconds;

// The quiz bar across the top: the line in its light strip, the heading or question below.
constexpr float LINE_Y = 18.0f;
constexpr float TRAIN_RISE = 4.0f; // the train stands on the line, a little above its middle
constexpr double TRAIN_MOVE_SECONDS = 0.5;
constexpr float TEXT_TOP = 58.0f;
constexpr float TEXT_HEIGHT = 84.0f;
constexpr float QUESTION_X = 96.0f; // clear of the back button
constexpr float HEADING_SIZE = 44.0f;
constexpr float QUESTION_SIZE = 30.0f;
constexpr float UNDERLINE_GAP = 4.0f;
constexpr float UNDERLINE_THICKNESS = 3.0f;
constexpr std::uint32_t UNDERLINE_COLOR = 0xF19143;
constexpr float QUIZ_BAR_HEIGHT = 160.0f;
constexpr float BACK_MARGIN = 10.0f;
// The car: the tunnel shows through its windows, the passengers and the learner sit on its bench.
constexpr float CAR_WIDTH = 640.0f;
constexpr float CAR_HEIGHT = 560.0f;
constexpr float CAR_GAP = 10.0f;
constexpr float TUNNEL_Y = 70.0f;
// In the car's own coordinates: the full 640 across, from 92 down to 270.
constexpr engine::Rect WINDOW_BAND{0, 92, 640, 178};
constexpr engine::Vec2 LEFT_PASSENGER{56, 215};
constexpr engine::Vec2 RIGHT_PASSENGER{454, 215};
constexpr engine::Vec2 SEAT{320, 424}; // the seated learner's feet
constexpr float PASSENGERS_OUT = 260.0f;
constexpr double PASSENGERS_OUT_SECONDS = 0.7;
constexpr std::uint32_t CEILING_COLOR = 0xD5DDE2;
constexpr std::uint32_t FLOOR_COLOR = 0xC4CCD1;
constexpr float FLOOR_IN_CAR = 430.0f;
constexpr float FIGURE_SCALE = 0.9f;
// The balloon stands right of the learner's head, small enough to stay on the zoomed stage.
constexpr engine::Vec2 BONUS_FROM_SEAT{50, -360};
constexpr float BONUS_SCALE = 0.7f;
// The countdown stands in the lower middle; each picture shrinks to 0.8 and back.
constexpr float COUNTDOWN_Y = 0.64f; // of the stage height
constexpr float COUNTDOWN_SCALE = 0.8f;
constexpr double NUMBER_SECONDS = 0.8; // each way
constexpr double NUMBER_OVERLAP = 0.6;
constexpr double START_SECONDS = 0.4; // each way
constexpr double START_OVERLAP = 0.4;
constexpr double ZOOM_START = 0.5;
// The O and X buttons wait below the stage and slide up.
constexpr float ANSWER_GAP = 20.0f;
constexpr float ANSWER_BOTTOM = 26.0f;
constexpr double O_SLIDE_SECONDS = 0.2;
constexpr double X_SLIDE_SECONDS = 0.3;
// The loss.
constexpr float DARKNESS = 0.4f;
constexpr double DARKEN_SECONDS = 0.5;
constexpr float GAME_OVER_Y = 24.0f;
constexpr float EXPLAIN_WIDTH = 600.0f;
constexpr float EXPLAIN_HEADING_HEIGHT = 70.0f;
constexpr float EXPLAIN_MARGIN = 28.0f;
constexpr float EXPLAIN_TEXT_SIZE = 26.0f;
constexpr float EXPLAIN_HEADING_SIZE = 28.0f;
constexpr float RESULT_BUTTONS_GAP = 16.0f;
constexpr float RESULT_BOTTOM = 24.0f;
constexpr double EXPLAIN_FADE_SECONDS = 0.4;
constexpr double EXPLAIN_DELAY = 0.5;
// The win.
constexpr float AVATAR_BOTTOM_GAP = 130.0f;
constexpr float TABLET_AVATAR_SCALE = 0.9f;
constexpr float AVATAR_MIDDLE = 210.0f; // above its feet, at scale 1
constexpr float AVATAR_DROP = 220.0f;
constexpr double AVATAR_BOUNCE_SECONDS = 0.6;
constexpr float FOOT_SHADOW_RADIUS = 110.0f;
constexpr float FOOT_SHADOW_FLATTEN = 0.22f;
constexpr float FOOT_SHADOW_ALPHA = 0.5f;
constexpr double SHADOW_FADE_SECONDS = 0.4;
constexpr float LIGHT_SCALE = 2.2f;
constexpr float LIGHT_TURN = 12.0f;
constexpr double LIGHT_TURN_SECONDS = 6.0;
constexpr float TITLE_PANEL_TOP = 0.1f; // of the stage height
constexpr float RIBBON_OVERLAP = 52.0f;
constexpr float WELCOME_SIZE = 38.0f;
constexpr float PLACE_LINE_SIZE = 32.0f;
constexpr double TITLE_FADE_SECONDS = 0.5;
constexpr const char* THIRD_WIN_SUFFIX = " (배경)";

std::string goldSuffix(int gold) {
    return " (" + std::to_string(gold) + "G)";
}

// Accepts null: dynamic_cast turns a null pointer into null, so a missing picture measures 0 by 0,
// just as an empty node does.
engine::Vec2 sizeOf(const engine::Node* node) {
    const auto* image = dynamic_cast<const engine::Image*>(node);
    return image ? image->size() : engine::Vec2{0, 0};
}

// A label that centres its text in a box; a size of 0 keeps the style's.
engine::Label& addCentredLabel(engine::UiContext& ui, engine::Node& parent, const std::string& text,
                               const std::string& name, float size, engine::Rect box,
                               const std::string& style = {}) {
    auto& label = parent.emplaceChild<engine::Label>(ui, text, style);
    label.setName(name);
    label.setTouchable(false);
    if (size > 0)
        label.format().size = size;
    label.format().align = engine::HAlign::Centre;
    label.format().verticalAlign = engine::VAlign::Centre;
    label.setWidth(box.width);
    label.setHeight(box.height);
    label.setPosition(box.x, box.y);
    return label;
}

// Tweens the tint of every node to `brightness` (1 is as drawn).
void tweenBrightness(engine::Animator& animator, engine::Node& owner, const std::vector<engine::Node*>& nodes,
                     float brightness, Seconds duration) {
    // One tween drives all the nodes and is bound to the owner. The nodes are captured as plain
    // pointers, so they must be non-null and live as long as the tween runs.
    auto& tween = animator.tween(engine::tweenTarget(owner), duration);
    for (engine::Node* node : nodes)
        tween.to([node] { return node->tint().r; },
                 [node](float v) {
                     // The alpha is read again at every step, so a fade running on the same node
                     // is not undone.
                     node->setTint(engine::Color{v, v, v, node->tint().a});
                 },
                 brightness);
}

} // namespace

// Gives the distance from the line's left end for a stop: 0 gives 15, 1 gives 65, 8 gives 345, and
// 9 or more gives 365. Values outside the range are held at the ends. Callers subtract half the
// train's width, so its middle stands on the stop.
float GameView::stopX(int stop) {
    constexpr float START = 15.0f, FIRST = 50.0f, STEP = 40.0f, END = 365.0f;
    if (stop <= 0)
        return START;
    if (stop >= 9)
        return END;
    return START + FIRST + STEP * static_cast<float>(stop - 1);
}

// The stage comes from CacheData and is clamped to the valid range, because later lookups index by
// it. _wins is the count before this game and is not read again: the bonus and the win rewards
// both depend on that earlier value. The two activation callbacks are remembered so that the
// destructor can put them back.
GameView::GameView(engine::UiContext& ui)
    : Screen(ViewID::GAME_VIEW)
    , _ui(ui)
    , _stage(std::clamp(CacheData::currentGameStage, 0, GameStageView::STAGE_COUNT - 1))
    , _lesson(GameContent::lessonOf(_stage))
    , _wins(GameStageView::winsOf(_stage))
    , _foundActivate(Services::callbackActivate)
    , _foundDeactivate(Services::callbackDeactivate) {
    if (auto* bar = Services::profileBar())
        bar->hide();
    loadJSONData();
    loadGrammar();
    buildScene();
    // The loop does not belong to this screen; the weak lifetime ends the callback together with
    // it.
    _ui.app.loop().addFrameCallback(lifetime().weak(), [this](Seconds delta) { moveTunnel(delta); });
    // Comes last, since it fills _countdown and zooms _car, which buildScene() creates.
    showCountDown();
}

GameView::~GameView() {
    SoundManager::stop();
    // A retry goes straight into another round with the same pictures, so the avatar, the atlas
    // and the folder are left as they are; only a real exit restores and releases them.
    if (!CacheData::isGameRetry) {
        if (auto* avatar = Services::avatar())
            avatar->showAll();
        if (auto* assets = Services::assets()) {
            if (CacheData::curLoadedGrmAtlasName)
                assets->releaseAtlas(*CacheData::curLoadedGrmAtlasName);
            // The folder's skeleton goes too, and the next start loads it all again.
            assets->releaseFolder(GameStageView::GAMES_FOLDER);
        }
        CacheData::curLoadedGrmAtlasName.reset();
    }
    // The flag covers one hand-over only. Left set, it would make the next real exit keep the
    // pictures loaded.
    CacheData::isGameRetry = false;
    // The main menu's attendance check keeps running when the learner comes back to the app.
    Services::callbackActivate = _foundActivate;
    Services::callbackDeactivate = _foundDeactivate;
}

// Null only when no questions were loaded. After the last right answer _curExSeq equals the number
// of questions, so the index is held at the last one: with 10 questions, 10 becomes 9.
const GameQuestion* GameView::currentQuestion() const {
    if (_exItems.empty())
        return nullptr;
    return &_exItems[static_cast<std::size_t>(std::min(_curExSeq, static_cast<int>(_exItems.size()) - 1))];
}

void GameView::loadJSONData() {
    auto* assets = Services::assets();
    const auto* file = assets ? assets->json("practice0") : nullptr;
    // Without a store or file the list stays empty; onCompleteCountDown() handles that by offering
    // only the way back.
    if (!file)
        return;
    _exItems = GameContent::questions(*file, _stage);
    // Shuffled before the cut below, so a stage with more than MAX_QUIZ_NUM questions draws from
    // all of them and not just from the file's first ones.
    ShuffleArray::forObject(_exItems);
    if (_exItems.size() > static_cast<std::size_t>(GameContent::MAX_QUIZ_NUM))
        _exItems.resize(static_cast<std::size_t>(GameContent::MAX_QUIZ_NUM));
}

void GameView::loadGrammar() {
    auto* assets = Services::assets();
    const std::string name = StudyContent::grammarFileName(_lesson);
    const auto* file = assets ? assets->json(name) : nullptr;
    if (!file)
        return;
    // A damaged file leaves the explanation without its heading and grammar page.
    if (auto grammar = StudyContent::readGrammar(*file, name))
        _lessonGrammar = std::move(*grammar);
}

// Returns null when the store lacks the picture, so callers test the result before placing it. The
// parent owns the image; the pointer is only borrowed.
engine::Image* GameView::addImage(engine::Node& parent, const std::string& picture, const std::string& name) {
    auto region = _ui.styles.picture(picture);
    if (!region)
        return nullptr;
    auto& image = parent.emplaceChild<engine::Image>(*region, name);
    image.setTouchable(false);
    return &image;
}

void GameView::buildScene() {
    const auto height = static_cast<float>(AppSettings::height);
    _scene = &emplaceChild<engine::Node>("gameScene");
    // Centred in the room between the quiz bar and the answer buttons, never under the bar.
    const float room = height - QUIZ_BAR_HEIGHT - (170.0f + ANSWER_BOTTOM + CAR_GAP);
    // On a stage 1136 high the room is 1136 - 160 - 206 = 770, which leaves 105 above the car and
    // puts its top at 275. On a low stage max() keeps the top at 170, and the car runs on behind
    // the buttons.
    addCar(QUIZ_BAR_HEIGHT + CAR_GAP + std::max(0.0f, (room - CAR_HEIGHT) / 2));
    // The order of these calls is the drawing order: the bar lies over the car, then come the
    // countdown, the answer buttons and the back button.
    addQuizBar();
    _countdown = &_scene->emplaceChild<engine::Node>("countdown");
    _countdown->setTouchable(false);
    addAnswerButtons();

    _backButton = &_scene->emplaceChild<engine::Button>(_ui, "style-name-back-button");
    _backButton->setName("btn_back");
    _backButton->setPosition(BACK_MARGIN, BACK_MARGIN);
    // Stays hidden through the countdown; onCompleteCountDown() shows it and sets the back key's
    // handler along with it.
    _backButton->setVisible(false);
    _backButton->onTriggered = [this] {
        leave();
    };
}

void GameView::addCar(float top) {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    _carArea = &_scene->emplaceChild<engine::Node>("carArea");
    _carArea->setTouchable(false);
    // The car's ceiling and floor run on to the stage's edges, so its zoom and bobbing show no seam.
    auto& ceiling = _carArea->emplaceChild<engine::Quad>(width, top + CAR_HEIGHT / 2,
                                                         engine::Color::fromRgb(CEILING_COLOR), "ceiling");
    auto& floor = _carArea->emplaceChild<engine::Quad>(width, std::max(0.0f, height - top - FLOOR_IN_CAR),
                                                       engine::Color::fromRgb(FLOOR_COLOR), "floor");
    floor.setY(top + FLOOR_IN_CAR);

    auto& car = _carArea->emplaceChild<engine::Node>("car");
    _car = &car;
    // With the pivot in the middle the countdown's zoom grows the car evenly to all sides, and the
    // position below names the car's centre instead of its corner.
    car.setPivot(CAR_WIDTH / 2, CAR_HEIGHT / 2);
    car.setPosition(width / 2, top + CAR_HEIGHT / 2);
    _tunnel = &car.emplaceChild<engine::Node>("tunnel");
    _tunnel->setClipRect(WINDOW_BAND);
    // Two copies stand side by side, one tunnel width apart, and moveTunnel() slides them as an
    // endless strip.
    for (int k = 0; k < 2; ++k) {
        _tunnelCopies[k] = addImage(*_tunnel, "bg_underground", "bg_underground" + std::to_string(k));
        if (_tunnelCopies[k])
            _tunnelCopies[k]->setPosition(TUNNEL_WIDTH * static_cast<float>(k), TUNNEL_Y);
    }
    // Added after the tunnel, so the interior covers it except at the windows. The passengers
    // follow, then the loss's shadow, and the learner's figure last, which keeps it in front of
    // that shadow.
    auto* inside = addImage(car, "gm_carInside", "gm_carInside");
    _passengers[0] = addImage(car, "npc_w", "npc_w");
    _passengers[1] = addImage(car, "npc_m", "npc_m");
    if (_passengers[0])
        _passengers[0]->setPosition(LEFT_PASSENGER);
    if (_passengers[1])
        _passengers[1]->setPosition(RIGHT_PASSENGER);
    // These are the parts showLost() darkens. The seated figure is left out, so the learner stays
    // bright while the car dims.
    _darkened = {&ceiling, &floor, _tunnel};
    // Missing pictures are null and must not enter the list, because tweenBrightness() uses each
    // entry without a test.
    for (engine::Node* node : {static_cast<engine::Node*>(inside), static_cast<engine::Node*>(_passengers[0]),
                               static_cast<engine::Node*>(_passengers[1])})
        if (node)
            _darkened.push_back(node);
    _loseShadow = addImage(car, "lose/loseShadow", "loseShadow");
    if (_loseShadow) {
        const engine::Vec2 size = _loseShadow->size();
        _loseShadow->setPosition((CAR_WIDTH - size.x) / 2, (CAR_HEIGHT - size.y) / 2);
        _loseShadow->setVisible(false);
    }
    // Kept as a member because hop() measures its rise from the seat.
    _seat = SEAT;
    addSeatedFigure(car, _seat);
    _bonus = &car.emplaceChild<ImageBallon>(_ui);
    _bonus->setPosition(_seat.x + BONUS_FROM_SEAT.x, _seat.y + BONUS_FROM_SEAT.y);
    _bonus->setScale(BONUS_SCALE);
    _bonus->setGoldImage();

    // Bobs for as long as the screen lives: each play moves by -CAR_BOB and the yoyo brings it
    // back. It touches only y, so it does not disturb the zoom, which changes only the scale.
    engine::tweenNode(_ui.app.animator(), car, Seconds{CAR_BOB_SECONDS},
                      {.ease = engine::Ease::SineInOut, .repeat = -1, .yoyo = true})
        .by(NodeProperty::Y, -CAR_BOB);
}

// The learner sits in the middle: the game figure in the gender's outfit with the learner's own
// face, hair and skin tone. Without the figure the game still plays, with no time limit.
void GameView::addSeatedFigure(engine::Node& car, engine::Vec2 seat) {
    auto* assets = Services::assets();
    auto* avatar = Services::avatar();
    auto* clock = Services::skeletonClock();
    const auto* json = assets ? assets->json(SKELETON_ASSET) : nullptr;
    // If any part is missing, _figure stays null, and every later use tests for that.
    if (!json || !avatar || !avatar->skeletonJson() || !clock)
        return;
    auto data = avatar->skeletonJson()->read(*json, SKELETON_ASSET);
    if (!data)
        return;
    auto& figure = car.emplaceChild<engine::skeleton::SkeletonNode>(*data, *clock, "seatedFigure");
    _figure = &figure;
    figure.setTouchable(false);
    figure.setPosition(seat);
    _figureScale = FIGURE_SCALE;
    figure.setScale(_figureScale);
    (void)figure.skeleton().setSkin(avatar->gender() == 0 ? "cloth_Mgame" : "cloth_Wgame");
    (void)avatar->setGameAvatarHead(figure.skeleton());
    // Has to follow the skin change: resetting the slots makes them show the new skin's
    // attachments.
    figure.skeleton().setSlotsToSetupPose();
    // Fires for whatever the figure is playing, the looping "lose" included; timerStepEnded()
    // drops the calls that do not belong to a running timer.
    figure.animationState().onComplete =
        lifetime().guard([this](const engine::skeleton::Animation&, int) { timerStepEnded(); });
    // Still, in the timer's first pose, until the countdown ends.
    (void)figure.animationState().applyOnce(figure.skeleton(), "normal");
}

void GameView::addQuizBar() {
    const auto width = static_cast<float>(AppSettings::width);
    _quizBar = &_scene->emplaceChild<engine::Node>("quizBar");
    _quizBar->setTouchable(false);
    addImage(*_quizBar, "gm_quizBar", "gm_quizBar");
    _line = addImage(*_quizBar, "subwayLine", "subwayLine");
    const engine::Vec2 lineSize = sizeOf(_line);
    if (_line)
        _line->setPosition((width - lineSize.x) / 2, LINE_Y);
    _train = addImage(*_quizBar, "subway", "subway");
    if (_train && _line) {
        const engine::Vec2 trainSize = _train->size();
        // Puts the train's middle over stop 0, level with the line less the small rise. The first
        // question is stop 0 as well, so the train begins to move with the second.
        _train->setPosition(_line->x() + stopX(0) - trainSize.x / 2,
                            LINE_Y + lineSize.y / 2 - trainSize.y / 2 - TRAIN_RISE);
    }
    _heading = &addCentredLabel(_ui, *_quizBar, HEADING, "heading", HEADING_SIZE,
                                {0, TEXT_TOP, width, TEXT_HEIGHT}, "dark-font-style");
    _heading->format().bold = true;
    // Heading and question share one band of the bar. onCompleteCountDown() hides the heading
    // before the first question is shown.
    _question =
        &addCentredLabel(_ui, *_quizBar, "", "question", QUESTION_SIZE,
                         {QUESTION_X, TEXT_TOP, width - 2 * QUESTION_X, TEXT_HEIGHT}, "dark-font-style");
    // A long sentence takes two lines, and shrinks only if it needs more.
    _question->setWordWrap(engine::WordWrap::Yes);
    _question->setShrinkToFit(true);
    _question->setVisible(false);
    // Has no width until placeUnderline() has measured a question.
    _underline = &_quizBar->emplaceChild<engine::Quad>(0.0f, UNDERLINE_THICKNESS,
                                                       engine::Color::fromRgb(UNDERLINE_COLOR), "underline");
    _underline->setVisible(false);
}

void GameView::addAnswerButtons() {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    // Makes one button; the skin's name serves as the node's name too, and answeredO fixes which
    // answer a tap gives.
    auto make = [this](const char* skin, bool answeredO) {
        auto& button = _scene->emplaceChild<engine::Button>(_ui);
        button.setName(skin);
        button.setSkins(skin);
        button.setPressedScale(0.95f);
        button.setVisible(false);
        button.onTriggered = [this, answeredO] {
            onTriggeredOX(answeredO);
        };
        return &button;
    };
    _oButton = make("gm_btn_right", true);
    _xButton = make("gm_btn_wrong", false);
    const float buttonWidth = _oButton->size().x;
    // Where the buttons come to rest. Both start at the stage's full height, just out of sight,
    // and onCompleteCountDown() slides them up to here.
    _answerButtonsY = height - _oButton->size().y - ANSWER_BOTTOM;
    // Both are placed by the width of the O button. On a stage 640 wide with buttons of 280, O
    // covers 30 to 310 and X starts at 330, a gap of 20 around the middle.
    _oButton->setPosition(width / 2 - ANSWER_GAP / 2 - buttonWidth, height);
    _xButton->setPosition(width / 2 + ANSWER_GAP / 2, height);
}

void GameView::moveTunnel(Seconds delta) {
    // Both copies are needed: a single one would leave a hole in the windows as it slides away.
    if (!_tunnelMoving || !_tunnelCopies[0] || !_tunnelCopies[1])
        return;
    // fmod keeps the offset below one tunnel width, even after a very long frame. At the wrap both
    // copies jump back by exactly one width, and as they show the same picture the jump is not
    // seen.
    _tunnelOffset = std::fmod(_tunnelOffset + TUNNEL_SPEED * static_cast<float>(delta.count()), TUNNEL_WIDTH);
    _tunnelCopies[0]->setX(-_tunnelOffset);
    _tunnelCopies[1]->setX(TUNNEL_WIDTH - _tunnelOffset);
}

void GameView::showCountDown() {
    _phase = Phase::CountDown;
    // The back key does nothing during the countdown; onCompleteCountDown() gives it a handler.
    clearBackHandler();
    const auto width = static_cast<float>(AppSettings::width);
    const float centreY = static_cast<float>(AppSettings::height) * COUNTDOWN_Y;
    auto& animator = _ui.app.animator();
    // The timeline's end opens the quiz, so anything that lengthens it also delays the first
    // question. The guard drops the call if the screen has gone.
    auto& timeline = animator.timeline({.target = engine::tweenTarget(*this),
                                        .onComplete = lifetime().guard([this] { onCompleteCountDown(); })});
    struct Step {
        const char* picture;
        double seconds;
        double overlap;
    };
    // Each picture plays twice its seconds, once in and once out, and starts its overlap before
    // the previous one ends. The numbers run from 0 to 1.6, 1.0 to 2.6 and 2.0 to 3.6 seconds, and
    // the start picture from 3.2 to 4.0.
    const Step steps[] = {{"gm_number3", NUMBER_SECONDS, 0.0},
                          {"gm_number2", NUMBER_SECONDS, NUMBER_OVERLAP},
                          {"gm_number1", NUMBER_SECONDS, NUMBER_OVERLAP},
                          {"gm_start", START_SECONDS, START_OVERLAP}};
    for (const Step& step : steps) {
        engine::Image* image = addImage(*_countdown, step.picture, step.picture);
        // A missing picture still keeps its time, so the countdown lasts as long.
        engine::Node& node =
            image ? static_cast<engine::Node&>(*image) : _countdown->emplaceChild<engine::Node>(step.picture);
        const engine::Vec2 size = sizeOf(&node);
        node.setPivot(size.x / 2, size.y / 2);
        node.setPosition(width / 2, centreY);
        // Invisible until its turn; all four pictures exist from the start, stacked at the same
        // place.
        node.setAlpha(0.0f);
        // In while shrinking, then back out: one child of two plays.
        auto& each =
            timeline.timeline({}, step.overlap > 0 ? engine::Placement::overlap(Seconds{step.overlap})
                                                   : engine::Placement::afterPrevious());
        // The setters hold the node by reference. It remains a child of _countdown, which is
        // hidden afterwards and not emptied.
        each.tween(engine::tweenTarget(node), Seconds{step.seconds})
            .to([&node] { return node.alpha(); }, [&node](float v) { node.setAlpha(v); }, 1.0f)
            .to([&node] { return node.scaleX(); }, [&node](float v) { node.setScale(v); }, COUNTDOWN_SCALE);
        each.tween(engine::tweenTarget(node), Seconds{step.seconds})
            .to([&node] { return node.alpha(); }, [&node](float v) { node.setAlpha(v); }, 0.0f)
            .to([&node] { return node.scaleX(); }, [&node](float v) { node.setScale(v); }, 1.0f);
    }
    // The car closes in on the learner meanwhile, until the countdown ends.
    const double total = timeline.playDuration().count();
    // The zoom is placed by absolute time and ends with the pictures: of 4.0 seconds in all it
    // takes the last 3.5. The length is measured before the zoom is added, and max() covers a
    // countdown shorter than ZOOM_START.
    auto& zoom =
        timeline.tween(engine::tweenTarget(*_car), Seconds{std::max(0.0, total - ZOOM_START)},
                       {.ease = engine::Ease::SineInOut}, engine::Placement::at(Seconds{ZOOM_START}));
    zoom.to([this] { return _car->scaleX(); }, [this](float v) { _car->setScale(v); }, CAR_ZOOM);
}

void GameView::onCompleteCountDown() {
    _countdown->setVisible(false);
    auto& animator = _ui.app.animator();
    // O arrives after 0.2 seconds and X after 0.3, so they come up one behind the other.
    for (auto [button, seconds] :
         {std::pair{_oButton, O_SLIDE_SECONDS}, std::pair{_xButton, X_SLIDE_SECONDS}}) {
        button->setVisible(true);
        engine::tweenNode(animator, *button, Seconds{seconds}, {.ease = engine::Ease::BackOut})
            .to(NodeProperty::Y, _answerButtonsY);
    }
    _heading->setVisible(false);
    _backButton->setVisible(true);
    // Over the grammar view the key closes it; while that view loads or slides, it waits.
    setBackHandler([this] {
        if (!_grammarSheet)
            leave();
        else if (_grammarSheet->isUp())
            _grammarSheet->close();
    });
    if (_exItems.empty()) {
        // Nothing to ask: the learner can only go back.
        _oButton->setVisible(false);
        _xButton->setVisible(false);
        _heading->setVisible(true);
        // _phase is still CountDown here, so no answer is accepted and no time limit runs.
        return;
    }
    // Set before the timer starts, because answers and timer steps are ignored in every other
    // phase.
    _phase = Phase::Question;
    updateQuizLabels();
    initAvatarAnimation();
}

void GameView::updateQuizLabels() {
    const GameQuestion* question = currentQuestion();
    if (!question)
        return;
    // The train moves only if both pictures exist, since its place is worked out from the line's.
    if (_train && _line) {
        engine::tweenNode(_ui.app.animator(), *_train, Seconds{TRAIN_MOVE_SECONDS},
                          {.ease = engine::Ease::QuadOut})
            .to(NodeProperty::X, _line->x() + stopX(_curExSeq) - _train->size().x / 2);
    }
    _question->setText(question->text);
    _question->setVisible(true);
    _question->setAlpha(1.0f);
    // Comes after setText(), as it measures the new sentence.
    placeUnderline();
    // The bubble is offered only after one win or after three and more. Games with 0 or 2 earlier
    // wins are the ones for which grantWinRewards() pays the larger gold or the background.
    if (_curExSeq == AppSettings::BONUS_CHANCE_TURN && _wins != 0 && _wins != 2)
        showBonus();
}

void GameView::placeUnderline() {
    const auto width = static_cast<float>(AppSettings::width);
    // A sentence wider than the label's box counts as the box: on a stage 640 wide the line is at
    // most 640 - 192 = 448 long.
    const float textWidth = std::min(_question->textWidth(), width - 2 * QUESTION_X);
    // The text is centred in its band, so its lower edge lies half of the spare height above the
    // band's: a text 40 high ends at 58 + (84 + 40) / 2 = 120 and the line goes to 124. A taller
    // text cannot push the line past 148, still inside the bar.
    const float textBottom = TEXT_TOP + (TEXT_HEIGHT + _question->textHeight()) / 2;
    _underline->setSize(textWidth, UNDERLINE_THICKNESS);
    _underline->setPosition((width - textWidth) / 2,
                            std::min(textBottom + UNDERLINE_GAP, QUIZ_BAR_HEIGHT - 12));
    _underline->setVisible(true);
    _underline->setAlpha(1.0f);
}

void GameView::showBonus() {
    // While this is set, the next right answer that does not end the game pays the bonus.
    // showResult() clears it unpaid.
    _bonusShown = true;
    _bonus->show(ImageBallon::Direction::Left);
}

// The second question answered right while the bubble shows: 20 gold at once, kept whatever
// comes next.
void GameView::grantBonus() {
    // Cleared before anything is stored, so one bubble leads to one attempt at payment, even if
    // the commit fails.
    _bonusShown = false;
    _bonus->hide();
    LocalSaveData::Update update;
    const RewardManager::Grant grant = RewardManager::addRewardTo(update, BONUS_KIND);
    const int gold = RewardManager::getInfoByTypeNo(BONUS_KIND).sub;
    // The reward entry and the gold go into the same update and are stored by one commit().
    update.setGold(update.gold() + gold);
    if (!update.commit()) {
        PopUpDialog::showNotice(_ui, LocalSaveData::WRITE_FAILED_TEXT);
        return;
    }
    // Reporting and the toast wait for the commit, so a grant that could not be stored is not
    // announced.
    RewardManager::report(grant);
    if (auto* toasts = Services::toastSink())
        toasts->showItem({{RewardManager::GOLD_ICON, grant.title + " " + std::to_string(gold) + "G"}},
                         BONUS_TOAST_SECONDS);
}

// Starts the time limit from the beginning; called for the first question and again for each one
// that fades in.
void GameView::initAvatarAnimation() {
    playTimerStep(0);
}

// The time limit is a chain of animations on the figure: when one ends, timerStepEnded() calls
// back here for the next, so the limit is the sum of their lengths.
void GameView::playTimerStep(int step) {
    if (!_figure)
        return;
    _timerStep = step;
    _timerRunning = true;
    // Step 0 plays "normal", step 1 "grade1", and so on up to TIMER_STEPS - 1.
    const std::string name = step == 0 ? "normal" : "grade" + std::to_string(step);
    if (!_figure->animationState().setAnimation(name, engine::skeleton::Loop::No)) {
        // A figure without the timer's animations gives no time limit.
        _timerRunning = false;
        return;
    }
    // The figure advances only while it is on the clock. Until the first step it holds a still
    // pose, and stopTimer() takes it off again.
    _figure->putOnClock();
}

void GameView::stopTimer() {
    // The flag is cleared as well as the clock, so a step that still reports its end afterwards is
    // ignored.
    _timerRunning = false;
    if (_figure)
        _figure->takeOffClock();
}

void GameView::timerStepEnded() {
    if (!_timerRunning || _phase != Phase::Question)
        return;
    // Steps count from 0, so the last one is TIMER_STEPS - 1; after it the round is lost.
    if (_timerStep + 1 < TIMER_STEPS) {
        playTimerStep(_timerStep + 1);
        return;
    }
    // Time is up.
    _timerRunning = false;
    // Running out of time loses like a wrong answer, but the question is not kept for review.
    _isWin = 0;
    showResult();
}

void GameView::onTriggeredOX(bool answeredO) {
    const GameQuestion* question = currentQuestion();
    // Drops taps that arrive during the countdown, between questions or after the result.
    if (_phase != Phase::Question || !question)
        return;
    if (!question->isRight(answeredO)) {
        _isWin = 0;
        // Done before showResult() and independent of it: a failed write shows a notice, and the
        // loss goes on as usual.
        keepForReview(*question);
        showResult();
        return;
    }
    hop();
    // Counted before the test, so with 10 questions the tenth right answer makes _curExSeq 10 and
    // wins the round.
    ++_curExSeq;
    if (_curExSeq >= static_cast<int>(_exItems.size())) {
        _isWin = 1;
        showResult();
        return;
    }
    // Paid before the next question is shown; the bubble belongs to the question just answered.
    if (_bonusShown)
        grantBonus();
    fadeToNextQuestion();
}

// The practice question that holds the sentence is kept for review; a lost game writes nothing
// else.
void GameView::keepForReview(const GameQuestion& question) {
    auto* assets = Services::assets();
    const auto* file = assets ? assets->json(ReviewRef::SENTENCES) : nullptr;
    if (!file || question.index < 0)
        return;
    // _lesson counts from 0 while this lookup expects the lesson from 1, hence the + 1. If it
    // finds nothing, nothing is written.
    auto held = ReviewContent::sentenceQuestionOf(*file, _lesson + 1, question.ch, question.index);
    if (!held)
        return;
    LocalSaveData::Update update;
    ReviewManager::addMissTo(update, *held);
    if (!update.commit())
        PopUpDialog::showNotice(_ui, LocalSaveData::WRITE_FAILED_TEXT);
}

void GameView::hop() {
    if (!_figure)
        return;
    // One repeat with yoyo makes two plays of HOP_SECONDS: up while changing scale, then back to
    // the seat.
    engine::tweenNode(_ui.app.animator(), *_figure, Seconds{HOP_SECONDS}, {.repeat = 1, .yoyo = true})
        .to(NodeProperty::Y, _seat.y - HOP_RISE)
        .to(NodeProperty::Scale, _figureScale * HOP_SCALE);
}

void GameView::fadeToNextQuestion() {
    // From here until the fade-out ends neither a tap nor a timer step can act, so the question
    // cannot be answered twice.
    _phase = Phase::Between;
    stopTimer();
    setAnswerButtonsWaiting(true);
    auto& animator = _ui.app.animator();
    engine::tweenNode(animator, *_underline, Seconds{FADE_OUT_SECONDS}).to(NodeProperty::Alpha, 0.0f);
    engine::tweenNode(
        animator, *_question, Seconds{FADE_OUT_SECONDS}, {.onComplete = lifetime().guard([this] {
            // The callback runs later than it was set up; the test keeps it from reopening play if
            // the phase has changed meanwhile.
            if (_phase != Phase::Between)
                return;
            // Must precede initAvatarAnimation() below, for the timer's steps count only in this
            // phase.
            _phase = Phase::Question;
            setAnswerButtonsWaiting(false);
            updateQuizLabels();
            auto& animator = _ui.app.animator();
            for (engine::Node* node :
                 {static_cast<engine::Node*>(_question), static_cast<engine::Node*>(_underline)}) {
                // updateQuizLabels() has just set both to full alpha, so they are put back to 0
                // for the fade-in to start from nothing.
                node->setAlpha(0.0f);
                engine::tweenNode(animator, *node, Seconds{FADE_IN_SECONDS}).to(NodeProperty::Alpha, 1.0f);
            }
            // The time limit starts together with the fade-in, not after it.
            initAvatarAnimation();
        })})
        .to(NodeProperty::Alpha, 0.0f);
}

void GameView::setAnswerButtonsWaiting(bool waiting) {
    for (auto* button : {_oButton, _xButton}) {
        button->setAlpha(waiting ? WAITING_BUTTON_ALPHA : 1.0f);
        button->setTouchable(!waiting);
    }
}

// The common end of a win, a wrong answer and a timeout. _isWin must be set before the call, as it
// alone chooses the branch below.
void GameView::showResult() {
    // The timer is stopped first, so no step can end the round a second time while the result is
    // being built.
    stopTimer();
    _bonusShown = false;
    _bonus->hide();
    auto& animator = _ui.app.animator();
    const auto height = static_cast<float>(AppSettings::height);
    for (auto* button : {_oButton, _xButton}) {
        button->setTouchable(false);
        engine::tweenNode(animator, *button, Seconds{X_SLIDE_SECONDS}, {.ease = engine::Ease::QuadIn})
            .to(NodeProperty::Y, height);
    }
    // Only the button goes. The back key keeps the handler it got after the countdown and can
    // still leave from the result.
    _backButton->setVisible(false);
    if (_isWin == 1)
        showWon();
    else
        showLost();
}

void GameView::showLost() {
    _phase = Phase::Lost;
    // Stored before addExplanation(), which takes its heading from it and decides by it whether to
    // offer the grammar button.
    if (const GameQuestion* question = currentQuestion())
        CacheData::grammarDataForGame = GameContent::grammarPage(_lessonGrammar, *question);
    darkenCar();
    // Makes room in the bar for the game-over picture. The pictures among these may be null.
    for (engine::Node* node : {static_cast<engine::Node*>(_question), static_cast<engine::Node*>(_train),
                               static_cast<engine::Node*>(_line), static_cast<engine::Node*>(_underline),
                               static_cast<engine::Node*>(_heading)})
        if (node)
            node->setVisible(false);
    if (auto* gameOver = addImage(*_quizBar, GAME_OVER_PICTURE, GAME_OVER_PICTURE))
        gameOver->setPosition((static_cast<float>(AppSettings::width) - gameOver->size().x) / 2, GAME_OVER_Y);
    // The figure goes back on the clock to play its defeat in a loop. The timer flag stays false,
    // so the passes of this animation do not count as timer steps.
    if (_figure) {
        (void)_figure->animationState().setAnimation("lose", engine::skeleton::Loop::Yes);
        _figure->putOnClock();
    }
    auto& animator = _ui.app.animator();
    // Side 0 is the left passenger and moves out to the left, side 1 moves to the right.
    for (int side = 0; side < 2; ++side) {
        if (auto* passenger = _passengers[side])
            engine::tweenNode(animator, *passenger, Seconds{PASSENGERS_OUT_SECONDS},
                              {.ease = engine::Ease::QuadIn})
                .by(NodeProperty::X, side == 0 ? -PASSENGERS_OUT : PASSENGERS_OUT);
    }
    addExplanation();
}

void GameView::darkenCar() {
    auto& animator = _ui.app.animator();
    tweenBrightness(animator, *this, _darkened, DARKNESS, Seconds{DARKEN_SECONDS});
    // The bar's picture is looked up by name and is null if the store lacked it, so it is tested
    // before the tween is built.
    std::vector<engine::Node*> bar{_quizBar->childByName("gm_quizBar")};
    if (bar.front())
        tweenBrightness(animator, *this, bar, DARKNESS, Seconds{DARKEN_SECONDS});
    if (_loseShadow) {
        _loseShadow->setVisible(true);
        _loseShadow->setAlpha(0.0f);
        engine::tweenNode(animator, *_loseShadow, Seconds{DARKEN_SECONDS}).to(NodeProperty::Alpha, 1.0f);
    }
}

// The panel explains the question the game ended on; below it the learner leaves or tries again.
void GameView::addExplanation() {
    const GameQuestion* question = currentQuestion();
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    const TextTable& texts = Services::SYS_TXT();

    auto& result = _scene->emplaceChild<engine::Node>("lostResult");
    auto& confirm = result.emplaceChild<engine::Button>(_ui, texts["BTN_CONFIRM"], "");
    confirm.setName("confirmButton");
    confirm.setSkins("btn_0");
    confirm.onTriggered = [this] {
        leave();
    };
    auto& again = result.emplaceChild<engine::Button>(_ui, texts["RETRY"], "");
    again.setName("retryButton");
    again.setSkins("btn_1");
    again.onTriggered = [this] {
        retry();
    };
    // The layout goes from the bottom up. On a stage 1136 high with buttons of 80 they stand at
    // 1032, and a panel 420 high then ends 16 above them and starts at 596.
    const float buttonsY = height - confirm.size().y - RESULT_BOTTOM;
    confirm.setPosition(width / 2 - RESULT_BUTTONS_GAP / 2 - confirm.size().x, buttonsY);
    again.setPosition(width / 2 + RESULT_BUTTONS_GAP / 2, buttonsY);

    auto& panel = result.emplaceChild<engine::Node>("explainPanel");
    auto* bar = addImage(panel, "lose/explainBar", "explainBar");
    // Without its picture the panel still needs a size for the text inside, so 600 by 420 is
    // assumed.
    const engine::Vec2 panelSize = bar ? bar->size() : engine::Vec2{EXPLAIN_WIDTH, 420};
    panel.setPosition((width - panelSize.x) / 2, buttonsY - RESULT_BUTTONS_GAP - panelSize.y);

    // Filled by showLost() just before; it can be empty, and the heading is then blank.
    const std::optional<GrammarEntry>& page = CacheData::grammarDataForGame;
    auto& heading = addCentredLabel(
        _ui, panel, page ? page->title : std::string(), "explainHeading", EXPLAIN_HEADING_SIZE,
        {EXPLAIN_MARGIN, 0, panelSize.x - 2 * EXPLAIN_MARGIN, EXPLAIN_HEADING_HEIGHT});
    heading.format().bold = true;
    heading.setShrinkToFit(true);

    auto& study = panel.emplaceChild<engine::Button>(_ui, texts["GRM_STUDY"], "");
    study.setName("grammarButton");
    study.setSkins("btn_0");
    study.setScale(0.8f);
    // The button is drawn at 0.8 of its size, so the same factor goes into centring it and keeping
    // it off the lower edge.
    study.setPosition((panelSize.x - study.size().x * 0.8f) / 2,
                      panelSize.y - study.size().y * 0.8f - EXPLAIN_MARGIN / 2);
    // No page to open for code "x", nor for a page the chapter lacks.
    study.setVisible(question && question->code && page);
    study.onTriggered = [this] {
        onTriggerdBtnGrammar();
    };

    const float textTop = EXPLAIN_HEADING_HEIGHT + EXPLAIN_MARGIN / 2;
    // Depends on the visibility set above, so it has to follow it: with the grammar button hidden,
    // the text may use the space down to the panel's margin.
    const float textBottom =
        study.isVisible() ? study.y() - EXPLAIN_MARGIN / 2 : panelSize.y - EXPLAIN_MARGIN;
    auto& scroller = panel.emplaceChild<engine::ScrollContainer>(_ui, panelSize.x - 2 * EXPLAIN_MARGIN,
                                                                 std::max(0.0f, textBottom - textTop));
    scroller.setName("explainScroller");
    scroller.setPosition(EXPLAIN_MARGIN, textTop);
    auto& text = scroller.content().emplaceChild<engine::Label>(
        _ui,
        question ? GameContent::explanation(*question, texts["WRONG_SENTENCE"], texts["RIGHT_SENTENCE"])
                 : std::string(),
        "dark-font-style");
    text.setName("explanation");
    text.format().size = EXPLAIN_TEXT_SIZE;
    text.setWidth(panelSize.x - 2 * EXPLAIN_MARGIN);
    text.setWordWrap(engine::WordWrap::Yes);
    // Measured after the width and the word wrap are set, as both decide how many lines the text
    // takes.
    scroller.setContentSize(engine::Vec2{panelSize.x - 2 * EXPLAIN_MARGIN, text.textHeight()});

    // The result fades in once the car has darkened: the delay and DARKEN_SECONDS are both 0.5.
    result.setAlpha(0.0f);
    engine::tweenNode(_ui.app.animator(), result, Seconds{EXPLAIN_FADE_SECONDS},
                      {.delay = Seconds{EXPLAIN_DELAY}})
        .to(NodeProperty::Alpha, 1.0f);
}

void GameView::showWon() {
    _phase = Phase::Won;
    _tunnelMoving = false;
    if (_figure)
        _figure->takeOffClock();
    auto& animator = _ui.app.animator();
    const auto width = static_cast<float>(AppSettings::width);
    // Far enough for the zoomed car to be gone too.
    for (engine::Node* node : {_carArea, _quizBar})
        engine::tweenNode(animator, *node, Seconds{WIN_REVEAL_SECONDS}, {.ease = engine::Ease::QuadIn})
            .to(NodeProperty::X, -width * (CAR_ZOOM + 0.25f));
    addWinScene();
    addTitlePanel();
    // Granted at once, while the reveal still plays, so a learner who leaves early has the rewards
    // stored already.
    grantWinRewards();
}

// Behind everything the place: its sky and scenery, the light turning behind the learner, who
// bounces in wearing the game-win costume.
void GameView::addWinScene() {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    auto& animator = _ui.app.animator();
    auto scene = std::make_unique<BackgroundScene>(
        [this](std::string_view name) { return _ui.styles.picture(name); }, width, height);
    scene->setName("placeScene");
    scene->setBackground(_stage);
    scene->setTouchable(false);
    // Index 0 puts the place behind the car and the bar, which slide away to uncover it.
    addChildAt(std::move(scene), 0);

    auto* avatar = Services::avatar();
    const float scale = AppSettings::isTablet ? TABLET_AVATAR_SCALE : AvatarContainer::SCALE;
    const float feetY = height - AVATAR_BOTTOM_GAP;
    // The light's centre behind the learner: with feet at 1006 and a scale of 0.9 it lies 189
    // higher, at 817.
    const engine::Vec2 middle{width / 2, feetY - AVATAR_MIDDLE * scale};
    const Seconds reveal{WIN_REVEAL_SECONDS};

    auto& shadow =
        emplaceChild<engine::Circle>(FOOT_SHADOW_RADIUS * scale, engine::Color{0, 0, 0, 1}, "footShadow");
    shadow.setTouchable(false);
    shadow.setPosition(width / 2, feetY);
    // Flattens the circle into an ellipse: at scale 1 it is 220 wide and about 48 high.
    shadow.setScaleY(FOOT_SHADOW_FLATTEN);
    shadow.setAlpha(0.0f);
    engine::tweenNode(animator, shadow, Seconds{SHADOW_FADE_SECONDS}, {.delay = reveal})
        .to(NodeProperty::Alpha, FOOT_SHADOW_ALPHA);

    if (auto* light = addImage(*this, "gm_light0", "gm_light0")) {
        const engine::Vec2 size = light->size();
        light->setPivot(size.x / 2, size.y / 2);
        light->setPosition(middle);
        // LIGHT_SCALE holds for the usual avatar scale; dividing by that scale shrinks or grows
        // the light in step with the avatar on a tablet.
        light->setScale(LIGHT_SCALE * scale / AvatarContainer::SCALE);
        // Starts half a swing to one side, so the turn of 12 below runs from -6 to 6 and back.
        light->setRotation(-LIGHT_TURN / 2);
        light->setAlpha(0.0f);
        engine::tweenNode(animator, *light, Seconds{SHADOW_FADE_SECONDS}, {.delay = reveal})
            .to(NodeProperty::Alpha, 1.0f);
        engine::tweenNode(animator, *light, Seconds{LIGHT_TURN_SECONDS},
                          {.delay = reveal, .ease = engine::Ease::SineInOut, .repeat = -1, .yoyo = true})
            .by(NodeProperty::Rotation, LIGHT_TURN);
    }

    // Added after the shadow and the light and before the title panel, which fixes its depth
    // between them.
    emplaceChild<AvatarDock>().setTouchable(false);
    // Without a built avatar the place, the light and the panel still appear, and the rewards are
    // granted all the same.
    if (!avatar || !avatar->isBuilt())
        return;
    // For this scene only: the saved look is untouched, and the next rebuild puts it back.
    avatar->setCloth(static_cast<int>(AvatarContainer::MAN_CLOTHES().size()) - 1);
    (void)avatar->startAnimation("pose2_3", -1);
    // Starts 220 above its standing place and invisible, ready to drop when the reveal ends.
    avatar->setPosition(width / 2, feetY - AVATAR_DROP);
    avatar->setScale(scale);
    avatar->setAlpha(0.0f);
    avatar->setVisible(true);
    // The avatar comes from Services and is not this screen's own, so tweens from elsewhere may
    // still hold it; they would pull against the ones started next.
    engine::killTweensOf(animator, *avatar);
    engine::tweenNode(animator, *avatar, Seconds{AVATAR_BOUNCE_SECONDS},
                      {.delay = reveal, .ease = engine::Ease::BounceOut})
        .to(NodeProperty::Y, feetY);
    // A short fade at the start of the drop, so nearly the whole bounce is seen.
    engine::tweenNode(animator, *avatar, Seconds{0.1}, {.delay = reveal}).to(NodeProperty::Alpha, 1.0f);
}

void GameView::addTitlePanel() {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    const TextTable& texts = Services::SYS_TXT();
    auto& panel = emplaceChild<engine::Node>("titlePanel");
    auto* card = addImage(panel, "gm_winPanel", "gm_winPanel");
    const engine::Vec2 size = card ? card->size() : engine::Vec2{560, 260};
    // The ribbon sticks out 52 above the card, so the panel starts that much lower and the
    // ribbon's top lands at a tenth of the stage height.
    panel.setPosition((width - size.x) / 2, height * TITLE_PANEL_TOP + RIBBON_OVERLAP);
    // The welcome text is laid out on the ribbon and is left out along with it.
    if (auto* ribbon = addImage(panel, "win/titleRibbon", "titleRibbon")) {
        const engine::Vec2 ribbonSize = ribbon->size();
        ribbon->setPosition((size.x - ribbonSize.x) / 2, -RIBBON_OVERLAP);
        auto& welcome = addCentredLabel(_ui, panel, WELCOME, "welcome", WELCOME_SIZE,
                                        {ribbon->x(), ribbon->y(), ribbonSize.x, ribbonSize.y * 0.75f});
        welcome.format().bold = true;
    }
    const auto& places = LanguagePack::GAME_LOCATION_NAME();
    // A stage beyond the list of names gives an empty name instead of reading past its end.
    const std::string place = static_cast<std::size_t>(_stage) < places.size()
                                  ? places[static_cast<std::size_t>(_stage)]
                                  : std::string();
    char colour[16];
    // Pads to six digits, as the colour attribute needs: 0x00A5DE gives "#00A5DE" and not "#A5DE".
    std::snprintf(colour, sizeof colour, "#%06X", PLACE_COLOR);
    const std::string line =
        "\"여기는 <font color=\"" + std::string(colour) + "\">" + place + "</font>입니다!\"";
    // Built before the place line, whose box ends at this button's top edge.
    auto& confirm = panel.emplaceChild<engine::Button>(_ui, texts["BTN_CONFIRM"], "");
    confirm.setName("confirmButton");
    confirm.setSkins("btn_0");
    confirm.setPosition((size.x - confirm.size().x) / 2, size.y - confirm.size().y - EXPLAIN_MARGIN);
    confirm.onTriggered = [this] {
        leave();
    };
    addCentredLabel(
        _ui, panel, line, "placeLine", PLACE_LINE_SIZE,
        {EXPLAIN_MARGIN, RIBBON_OVERLAP, size.x - 2 * EXPLAIN_MARGIN, confirm.y() - RIBBON_OVERLAP},
        "dark-font-style")
        .setShrinkToFit(true);

    // Not to be tapped before it shows.
    panel.setAlpha(0.0f);
    panel.setTouchable(false);
    // The panel is fully visible at WIN_TOAST_SECONDS, the moment the reward's toast appears.
    engine::tweenNode(_ui.app.animator(), panel, Seconds{TITLE_FADE_SECONDS},
                      {.delay = Seconds{WIN_TOAST_SECONDS - TITLE_FADE_SECONDS},
                       .onComplete =
                           [&panel] {
                               panel.setTouchable(true);
                           }})
        .to(NodeProperty::Alpha, 1.0f);
}

// By the stage's wins before this game: the first win 200 gold, the third the stage's background,
// any other 50 gold. Stored together with the new count; the server hears of it without waiting.
void GameView::grantWinRewards() {
    const std::string stageNumber = std::to_string(_stage + 1);
    LocalSaveData::Update update;
    // A missing record starts from the defaults, and a short one is filled with zeros by the
    // resize below, so the stage is a valid index further down.
    std::vector<int> counts = update.gameClearCount().value_or(AppSettings::DEF_GAME_CLEAR_COUNT());
    counts.resize(static_cast<std::size_t>(GameStageView::STAGE_COUNT), 0);
    RewardManager::Grant grant;
    std::optional<ItemRecord> item;
    ToastEntry toast;
    int gold = 0;
    if (_wins == 0) {
        grant = RewardManager::addRewardTo(update, FIRST_WIN_KIND, stageNumber);
        gold = RewardManager::getInfoByTypeNo(FIRST_WIN_KIND).sub;
        toast = {RewardManager::GOLD_ICON, grant.title + goldSuffix(gold)};
    } else if (_wins == 2) {
        grant = RewardManager::addRewardTo(update, THIRD_WIN_KIND, stageNumber);
        // A background the learner already owns is not added again; the reward entry and the toast
        // come regardless.
        auto* items = Services::itemManager();
        if (!items || !items->hasItem("decoBg", _stage))
            item = ItemManager::addItemTo(update, "decoBg", _stage);
        toast = {ItemManager::itemPicture("decoBg", _stage), grant.title + THIRD_WIN_SUFFIX};
    } else {
        // Wins over all stages before this one. Counts of 1 and 3 add up to 4, so this win is
        // recorded as number 5.
        const int all = std::accumulate(counts.begin(), counts.end(), 0);
        grant = RewardManager::addRewardTo(update, WIN_KIND, std::to_string(all + 1));
        gold = RewardManager::getInfoByTypeNo(WIN_KIND).sub;
        toast = {RewardManager::GOLD_ICON, grant.title + goldSuffix(gold)};
    }
    // For the third win gold is still 0, so the total stays as it is.
    update.setGold(update.gold() + gold);
    // Written from the count read at the start of the game, the same value that chose the reward.
    counts[static_cast<std::size_t>(_stage)] = _wins + 1;
    update.setGameClearCount(counts);
    // If nothing could be stored, the function stops here: no report, no count sent to the server
    // and no toast.
    if (!update.commit()) {
        PopUpDialog::showNotice(_ui, LocalSaveData::WRITE_FAILED_TEXT);
        return;
    }
    RewardManager::report(grant);
    if (item)
        ItemManager::report(*item);
    // The server is told the stage from 1 and the new total of its wins.
    if (Services::hasNet())
        Services::net().setUserGameData(_stage + 1, _wins + 1);
    // On the application's clock, not the screen's: the toast shows even if the learner has left.
    _ui.app.animator().delayedCall(Seconds{WIN_TOAST_SECONDS}, [toast] {
        if (auto* toasts = Services::toastSink())
            toasts->showItem({toast});
    });
}

void GameView::onTriggerdBtnGrammar() {
    const GameQuestion* question = currentQuestion();
    const auto& page = CacheData::grammarDataForGame;
    // A sheet that is already open blocks a second one; the other tests match the conditions under
    // which the button is visible.
    if (_grammarSheet || !question || !question->code || !page)
        return;
    // Codes count from 1 and pages from 0, so code 3 opens page 2.
    CacheData::currentPageNum = *question->code - 1;
    _grammarSheet =
        &emplaceChild<GrammarSheet>(_ui, _lesson, question->ch - 1, *page, CacheData::currentPageNum);
    // The quiz is hidden only once the sheet is up, so it stays visible while the sheet slides in,
    // and it returns as soon as the sheet begins to close.
    _grammarSheet->onUp = [this] {
        _scene->setVisible(false);
    };
    _grammarSheet->onClosing = [this] {
        _scene->setVisible(true);
    };
    // Forgetting the sheet lets the button open it again and makes the back key leave the game
    // once more.
    _grammarSheet->onClosed = [this] {
        _grammarSheet = nullptr;
    };
    // Called last, after the three callbacks are in place, so none of the sheet's events is
    // missed.
    _grammarSheet->open();
}

// Shared by both exits: puts the page number back to -1, stops tunnel and timer, and takes touch
// and key away, so nothing more can be pressed while the screen waits to be replaced.
void GameView::stopPlay() {
    CacheData::currentPageNum = -1;
    _tunnelMoving = false;
    stopTimer();
    setTouchable(false);
    clearBackHandler();
}

void GameView::leave() {
    if (_leaving)
        return;
    // leave() and retry() share this flag, so the first of them wins and one event goes out.
    _leaving = true;
    stopPlay();
    dispatchEvent(ViewEvent::COMPLETE);
}

void GameView::retry() {
    if (_leaving)
        return;
    _leaving = true;
    // Set before the event, because the destructor reads it to decide whether the pictures stay
    // loaded. The stage is still in CacheData, so the next round plays the same one.
    CacheData::isGameRetry = true;
    stopPlay();
    dispatchEvent(ViewEvent::SHOW_GAME_VIEW);
}

} // namespace app
