// The game as a learner reaches it, by taps from the main menu: the stage map's locks and medals,
// the start dialog, the loading of the game's pictures, and the quiz itself - questions, timer,
// bonus, the explanation of a lost game and its grammar page, the rewards of a won one, retrying
// and leaving. The app runs on the built installation folder, the SQLite save record and the
// stand-in server on loopback, with the driver's clock.
#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/ItemManager.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/SubTitles.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/LoadingContainer.h"
#include "src/component/ToastManager.h"
#include "src/net/NetManager.h"
#include "src/view/GameStageButton.h"
#include "src/view/GameStageView.h"
#include "src/view/GameView.h"
#include "src/view/StudyView.h"
#include "src/view/study/GrammarPage.h"
#include "tests/ui/AppFixture.h"

#include <numeric>

namespace app::testing {
namespace {

// Thirteen slots as the save record keeps them: slots 8 to 11 are -1, nothing worn, and slot 12
// holds scene 3. The first win's test compares the stored code with this list to see that the game
// left it alone.
const std::vector<int> AVATAR{1, 2, 0, 3, 1, 4, 0, 2, -1, -1, -1, -1, 3};
constexpr double COUNTDOWN_SECONDS = 4.0;
// The timer's six animations of the game figure, 1.5 s each.
constexpr double TIME_PER_QUESTION = 9.0;

// Lesson 1's sentence items for the games whose questions a test must know: chapters 2 to 4 for
// the first stage, 4 and 6 for the second; a correction, a right sentence without one, a page "x".
const char* CONTROLLED_PRACTICE = R"({"ls1": [
    {"ch": 2, "type": 1, "ex": "방이 호텔{처럼 같아요}.", "ans": "n", "cor": "방이 {호텔 같아요}.", "code": 1, "img": ""},
    {"ch": 3, "type": 1, "ex": "저는 내년에 서울에 있는 대학교에 들어가서 드디어 대학생{이} 돼요.", "ans": "y", "cor": "", "code": "x", "img": ""},
    {"ch": 4, "type": 1, "ex": "밥을 먹{기로 했어요}.", "ans": "y", "cor": "", "code": 1, "img": ""},
    {"ch": 6, "type": 1, "ex": "비가 {올 뻔했어요}.", "ans": "y", "cor": "", "code": 1, "img": ""}
]})";

// A node that is missing or is no label gives an empty text, so a comparison fails with a message
// where a null pointer would crash. The text keeps its font tags, which the explanation tests
// depend on.
std::string textOf(engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    return label ? label->text() : std::string();
}

// Tests prepare the learner's progress and wins, boot to the main menu and then go on by taps.
// Stages and lessons count from 0 in the helpers, while dialogs and notices show them from 1.
struct GameFlow : AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        // The questions are shuffled from a seeded source; the tests read which ones came.
        randomSource = &seeded;
        useRealServices();
        // A skip or failure in the base setup only returns from that setup, so it is checked again
        // before anything is written to the save record.
        if (IsSkipped() || HasFatalFailure())
            return;
        storeReturningLearner(AVATAR);
        // The first sign-in reward is behind the learner.
        ASSERT_TRUE(LocalSaveData::setRewardStatus({{13, "decoBreast", 0, "", 1'766'000'000}}));
    }

    // Lessons (from 0) whose every chapter is practised.
    void studyLessons(std::initializer_list<int> lessons) {
        // Starts from the default progress each time and replaces what is stored. A second call
        // would undo the first, so name all the lessons in one call.
        auto progress = AppSettings::DEF_PROGRESS_STUDY();
        for (int lesson : lessons)
            std::fill(progress[static_cast<std::size_t>(lesson)].begin(),
                      progress[static_cast<std::size_t>(lesson)].end(), 80);
        ASSERT_TRUE(LocalSaveData::setProgressStudy(progress));
    }

    void bootToMenu(engine::DeviceProfile profile = engine::defaultDeviceProfile()) {
        bootToMainMenu(profile);
        // Remembers how many rewards exist once the menu is open. rewardKinds() starts from this
        // mark, which keeps the attendance reward out of its list.
        _rewardsAtMenu = LocalSaveData::rewardStatus().value_or(std::vector<RewardRecord>{}).size();
    }

    // What the server holds once every request the app sent has been answered: a win's score is
    // sent without waiting, and how many other exchanges overtake it depends on the machine.
    std::array<int, 10> serverClearCounts() {
        EXPECT_TRUE(ui().pumpUntil([&] { return curl->pendingCount() == 0; }));
        std::optional<GameData> data;
        Services::net().getUserGameData([&](engine::Result<GameData> reply) {
            EXPECT_TRUE(reply) << reply.error().message;
            // A failed reply still fills `data`, so the wait below ends at once with a reported
            // error and ten zero counts, instead of running into its time limit.
            data = reply ? *reply : GameData{};
        });
        EXPECT_TRUE(ui().pumpUntil([&] { return data.has_value(); }));
        return data ? data->clearCounts : std::array<int, 10>{};
    }

    // Advancing after the tap lets the panels finish sliding. Tests that look at the moment right
    // after a tap call ui().tap() themselves instead.
    void tapAndSettle(const std::string& name, double seconds = 0.5) {
        ASSERT_TRUE(ui().tap(name)) << name;
        ui().advance(seconds);
    }

    void openMap() {
        tapAndSettle(ViewEvent::SHOW_GAME_STAGE_VIEW);
        ASSERT_EQ(activeScreen(), ViewID::GAME_STAGE_VIEW);
    }

    // The cast to a reference throws when another screen is active. The screen is looked up on
    // every call, because going back and forth builds a new map.
    [[nodiscard]] GameStageView& map() const {
        return dynamic_cast<GameStageView&>(*Root::viewControl()->navigator().activeScreen());
    }
    [[nodiscard]] GameView& game() const {
        return dynamic_cast<GameView&>(*Root::viewControl()->navigator().activeScreen());
    }

    // Scrolls the stage into view and taps it; its start dialog opens.
    void tapStage(int stage) {
        auto* button = map().stageButton(stage);
        ASSERT_NE(button, nullptr);
        // Leaves 100 units above the button, but never scrolls above the top: a button at 900
        // gives 800, one at 60 gives 0.
        map().map().setScrollPosition({0, std::max(0.0f, button->y() - 100)});
        ui().advance(0.05);
        tapAndSettle(button->name(), 0.6);
        ASSERT_TRUE(Services::popUps()->isAnyOpen());
    }

    // Confirms the stage's dialog; returns as the quiz opens, once the pictures are in.
    void startStage(int stage) {
        tapStage(stage);
        tapAndSettle("confirmButton", 0.05);
        // The pictures are read from the real folder, which the driver's clock does not control,
        // so the load is waited for first. The loop then gives the change of screen at most 100
        // steps of 0.02 s, 2 seconds.
        ASSERT_TRUE(ui().pumpUntil([] { return !Services::assets()->isLoading(); }));
        for (int i = 0; i < 100 && activeScreen() != ViewID::GAME_VIEW; ++i)
            ui().advance(0.02);
        ASSERT_EQ(activeScreen(), ViewID::GAME_VIEW);
    }

    // Returns as the first question shows.
    void waitOutCountdown() {
        // Small steps stop close to the start of the first question, so a test can measure the
        // timer from there. The limit of 300 steps is 6 seconds, longer than the countdown.
        for (int i = 0; i < 300 && game().phase() == GameView::Phase::CountDown; ++i)
            ui().advance(0.02);
        ASSERT_EQ(game().phase(), GameView::Phase::Question);
    }

    // From the main menu into the first question of a stage.
    void playStage(int stage) {
        openMap();
        startStage(stage);
        waitOutCountdown();
    }

    // Taps O or X, rightly or not; returns as the next question shows, or once the result is in.
    void answer(bool rightly) {
        const GameQuestion* question = game().currentQuestion();
        ASSERT_NE(question, nullptr);
        // O is right for "y" and X for "n". With "n", a right answer compares false with true and
        // taps X, and a wrong one compares false with false and taps O.
        ASSERT_TRUE(ui().tap((question->ans == "y") == rightly ? "gm_btn_right" : "gm_btn_wrong"));
        ui().advance(0.02);
        // After a right answer the game pauses before the next question, and this waits for up to
        // 2 seconds. If no question follows, the game has ended, and one more second lets the
        // result scene come in.
        for (int i = 0; i < 100 && game().phase() == GameView::Phase::Between; ++i)
            ui().advance(0.02);
        if (game().phase() != GameView::Phase::Question)
            ui().advance(1.0);
    }

    // The kinds granted since the main menu opened (it grants the day's attendance).
    [[nodiscard]] std::vector<int> rewardKinds() const {
        std::vector<int> kinds;
        // New rewards are added at the end of the list, so those from the mark onwards came after
        // the menu opened, in the order they were granted. Call bootToMenu() first.
        const auto records = LocalSaveData::rewardStatus().value_or(std::vector<RewardRecord>{});
        for (std::size_t i = _rewardsAtMenu; i < records.size(); ++i)
            kinds.push_back(records[i].type_no);
        return kinds;
    }
    std::size_t _rewardsAtMenu = 0;
    [[nodiscard]] const RewardRecord& lastReward() const {
        // Static so that the returned reference stays valid after the call. The next call
        // overwrites it, so compare it at once and do not keep it. With no reward list stored it
        // gives an empty record.
        static RewardRecord last;
        last = LocalSaveData::rewardStatus().value_or(std::vector<RewardRecord>{{}}).back();
        return last;
    }

    // The toast strip's notices, each with the name of its icon among `icons`.
    [[nodiscard]] std::vector<ToastEntry> toasts(const std::vector<std::string>& icons = {"historyGold"}) {
        std::vector<ToastEntry> shown;
        // The strip is checked before its bars, so a hidden strip counts as no notices.
        if (!Services::toastManager()->isVisible())
            return shown;
        // Bars are numbered from 0 without gaps, and the first missing number ends the list.
        for (int i = 0; auto* bar = ui().find("toastBar" + std::to_string(i)); ++i) {
            auto* icon = dynamic_cast<engine::Image*>(bar->findByName("icon"));
            std::string iconName;
            for (const auto& name : icons) {
                auto picture = Services::ui()->styles.picture(name);
                // An icon is recognised by its picture, the same texture and the same area in it.
                // One that is not among `icons` gets an empty name, so a test must pass each icon
                // it expects.
                if (icon && picture && icon->region().texture == picture->texture &&
                    icon->region().source == picture->source)
                    iconName = name;
            }
            shown.push_back({iconName, textOf(bar->findByName("title"))});
        }
        return shown;
    }
    // The start dialog's text.
    [[nodiscard]] std::string dialogText() {
        auto* dialog = ui().find("stageStartDialog");
        return dialog ? textOf(dialog->findByName("content")) : std::string();
    }
    // Number 1 is the line that leaves stage 1. A missing line gives 0, which is none of the
    // colours the tests expect.
    [[nodiscard]] std::uint32_t segmentColour(int stage) {
        auto* segment = dynamic_cast<engine::Quad*>(ui().find("segment" + std::to_string(stage)));
        return segment ? segment->color().rgb() : 0;
    }

    void setWins(std::vector<int> wins) {
        // Fills up to ten stages, so setWins({1}) means one win on stage 1 and none elsewhere.
        wins.resize(10, 0);
        ASSERT_TRUE(LocalSaveData::setGameClearCount(wins));
    }
};

// --- The stage map ---------------------------------------------------------------------------

TEST_F(GameFlow, WithNoLessonPractisedEveryStageIsGreyAndOffersOnlyGoingBack) {
    bootToMenu();
    openMap();
    const TextTable& texts = Services::SYS_TXT();
    for (int stage = 0; stage < GameStageView::STAGE_COUNT; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        auto* base = map().stageButton(stage)->findByName("base");
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->tint().rgb(), GameStageView::LOCKED_COLOR);
        tapStage(stage);
        EXPECT_EQ(ui().find("cancelButton"), nullptr);
        auto* confirm = dynamic_cast<engine::Button*>(ui().find("confirmButton"));
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->label(), texts["GAME_RETURN"]);
        // Two stages share a lesson: stages 0 and 1 ask for lesson 1, and stages 8 and 9 for
        // lesson 5.
        EXPECT_EQ(dialogText(),
                  LanguagePack::fillPlaceholder(texts["INFO_GAME_3"], std::to_string(stage / 2 + 1)));
        tapAndSettle("confirmButton");
        EXPECT_FALSE(Services::popUps()->isAnyOpen());
        EXPECT_FALSE(map().isStarting()) << "a locked stage cannot be started";
    }
}

TEST_F(GameFlow, PractisingLessonOnesLastChapterOpensStagesOneAndTwoTogether) {
    auto progress = AppSettings::DEF_PROGRESS_STUDY();
    // Everything but the last chapter is practised, which shows that a lesson counts only when it
    // is complete.
    std::fill(progress[0].begin(), progress[0].end() - 1, 90);
    ASSERT_TRUE(LocalSaveData::setProgressStudy(progress));
    bootToMenu();
    openMap();
    // Asks for the map on every call, so the same helper works on the map that is built after
    // going back.
    auto colourOf = [this](int stage) {
        return map().stageButton(stage)->findByName("base")->tint().rgb();
    };
    EXPECT_EQ(colourOf(0), GameStageView::LOCKED_COLOR);
    EXPECT_EQ(colourOf(1), GameStageView::LOCKED_COLOR);

    // Index 7 is the last chapter of lesson 1. The score of 60 is lower than the others' 90, yet
    // enough for the chapter to count as practised.
    ASSERT_TRUE(LocalSaveData::setProgressEntry(0, 7, 60));
    // The map takes its colours when it is built, so it is left and opened again for the new score
    // to show.
    ui().back();
    ui().advance(0.6);
    openMap();
    EXPECT_EQ(colourOf(0), 0x00A5DEu);
    EXPECT_EQ(colourOf(1), 0xEF7C1Cu);
    EXPECT_EQ(colourOf(2), GameStageView::LOCKED_COLOR) << "lesson 2 is not practised";
    // The line from stage 1 takes its colour; the one from stage 2 down to stage 3 too.
    EXPECT_EQ(segmentColour(1), 0x00A5DEu);
    EXPECT_EQ(segmentColour(2), 0xEF7C1Cu);
    // The line from stage 3 stays grey along with its stage, as lesson 2 is not practised.
    EXPECT_EQ(segmentColour(3), GameStageView::LOCKED_COLOR);
    tapStage(1);
    EXPECT_EQ(dialogText(), LanguagePack::fillPlaceholder(Services::SYS_TXT()["INFO_GAME_1"], "1"));
    EXPECT_NE(ui().find("cancelButton"), nullptr);
    tapAndSettle("cancelButton");
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    EXPECT_FALSE(map().isStarting());
}

TEST_F(GameFlow, ProgressRestoredAsTextsLocksAsNumbersDo) {
    std::vector<ProgressLesson> progress;
    for (const auto& lesson : AppSettings::DEF_PROGRESS_STUDY()) {
        ProgressLesson texts;
        // The fourth chapter of every lesson is "-1", not practised, and the rest are "70". Lesson
        // 2 is then replaced by "100" throughout, so stage 3 opens while stage 1 stays locked.
        for (std::size_t chapter = 0; chapter < lesson.size(); ++chapter)
            texts.emplace_back(std::string(chapter == 3 ? "-1" : "70"));
        progress.push_back(texts);
    }
    progress[1] = ProgressLesson(progress[1].size(), engine::Value(std::string("100")));
    ASSERT_TRUE(LocalSaveData::setProgressStudy(progress));
    bootToMenu();
    openMap();
    EXPECT_EQ(map().stageButton(0)->findByName("base")->tint().rgb(), GameStageView::LOCKED_COLOR);
    EXPECT_EQ(map().stageButton(2)->findByName("base")->tint().rgb(), 0xCD7C2Fu) << "lesson 2 as texts";
    tapStage(0);
    EXPECT_EQ(ui().find("cancelButton"), nullptr);
    EXPECT_EQ(dialogText(), LanguagePack::fillPlaceholder(Services::SYS_TXT()["INFO_GAME_3"], "1"));
}

TEST_F(GameFlow, MedalsFollowTheWinsAndTheDialogCountsThem) {
    setWins({1, 2, 3, 5});
    bootToMenu();
    openMap();
    // The fifth stage has no wins and so no medal. The null pointer is turned into an empty text
    // before it is compared.
    const char* medals[] = {"star_bronze", "star_silver", "star_gold", "star_gold", nullptr};
    for (int stage = 0; stage < 5; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        EXPECT_EQ(map().stageButton(stage)->medal(), medals[stage] ? medals[stage] : "");
    }
    tapStage(3);
    EXPECT_EQ(textOf(ui().find("wins")), "5");
    // Names count from 1, so the stage with index 3 is "stage4". The search starts at the dialog
    // to find its own figure and not the button on the map.
    auto* figure = dynamic_cast<GameStageButton*>(ui().find("stageStartDialog")->findByName("stage4"));
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->medal(), "star_bronze") << "the dialog's stage wears the bronze star whatever the wins";
}

TEST_F(GameFlow, StartingLoadsTheGamesPicturesBehindTheIndicatorWithTheBackKeyOff) {
    studyLessons({0});
    bootToMenu();
    openMap();
    tapStage(0);
    tapAndSettle("confirmButton", 0.05);
    EXPECT_TRUE(map().isStarting());
    EXPECT_TRUE(Services::loadingInd()->isRunning());
    EXPECT_FLOAT_EQ(Services::loadingInd()->y(),
                    static_cast<float>(AppSettings::height) * GameStageView::LOADING_Y);
    EXPECT_FALSE(map().map().isVisible());
    // The name is set as soon as loading begins, not when it is done.
    EXPECT_EQ(CacheData::curLoadedGrmAtlasName, std::optional<std::string>("atlas_game"));
    ui().back();
    ui().advance(0.05);
    EXPECT_EQ(activeScreen(), ViewID::GAME_STAGE_VIEW) << "the back key is off while loading";

    ASSERT_TRUE(
        ui().pumpUntil([] { return Services::assets()->isFolderLoaded(GameStageView::GAMES_FOLDER); }));
    // The indicator's time is given in milliseconds, hence the division. The extra 0.4 s leaves
    // room for the change to the game screen.
    ui().advance(AppSettings::LOADING_MILSEC / 1000.0 + 0.4);
    ASSERT_EQ(activeScreen(), ViewID::GAME_VIEW);
    EXPECT_FALSE(Services::loadingInd()->isRunning());
    EXPECT_NE(Services::assets()->atlas("atlas_game_0"), nullptr);
    ASSERT_NE(game().seatedFigure(), nullptr) << "the figure is read from the loaded gameSpine";
    EXPECT_EQ(game().exItems().size(), 3u);
}

// --- The quiz --------------------------------------------------------------------------------

TEST_F(GameFlow, CountdownTakesNoAnswerAndNoBackKeyThenTheTimerRuns) {
    studyLessons({0});
    bootToMenu();
    openMap();
    startStage(0);
    auto* o = dynamic_cast<engine::Button*>(ui().find("gm_btn_right"));
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->isVisible());
    // One second is well inside the countdown of four, so a game that is still there and still
    // counting shows that the key was ignored.
    ui().back();
    ui().advance(1.0);
    EXPECT_EQ(activeScreen(), ViewID::GAME_VIEW);
    EXPECT_EQ(game().phase(), GameView::Phase::CountDown);
    EXPECT_EQ(textOf(ui().find("heading")), GameView::HEADING);

    waitOutCountdown();
    ui().advance(0.4);
    EXPECT_TRUE(o->isVisible());
    EXPECT_LT(o->y() + o->size().y, static_cast<float>(AppSettings::height)) << "slid up";
    EXPECT_NEAR(game().seatedFigure()->parent()->scaleX(), GameView::CAR_ZOOM, 1e-4) << "the car zoomed in";
    EXPECT_EQ(textOf(ui().find("question")), game().exItems()[0].text);
    EXPECT_EQ(game().timerStep(), 0);
    // Together with the 0.4 s above, the question has been up for about 2.0 s. That is past the
    // first animation's 1.5 s and short of the second's end at 3.0 s.
    ui().advance(1.6);
    EXPECT_EQ(game().timerStep(), 1) << "normal, then grade1";
}

TEST_F(GameFlow, FirstWinGives200GoldKindNineAndNoBonus) {
    studyLessons({0});
    bootToMenu();
    registerAtServer("google-game");
    const int gold = LocalSaveData::gold();
    playStage(0);
    answer(true);
    // The sequence counts from 0, so 1 means the second question, the place where a bonus would be
    // offered.
    EXPECT_EQ(game().curExSeq(), 1);
    EXPECT_FALSE(game().isBonusShown()) << "a stage's first game offers no bonus";
    answer(true);
    answer(true);
    EXPECT_EQ(game().isWin(), 1);
    EXPECT_EQ(LocalSaveData::gold(), gold + 200);
    EXPECT_EQ(lastReward().type_no, 9);
    EXPECT_EQ(lastReward().info, "1");
    EXPECT_EQ(LocalSaveData::gameClearCount()->at(0), 1);
    ui().advance(0.6);
    EXPECT_EQ(toasts(), (std::vector<ToastEntry>{{"historyGold", "Stage 1 미션 성공 (200G)"}}))
        << "shown once the title panel is in";
    EXPECT_EQ(serverClearCounts()[0], 1);

    // The saved avatar is untouched by the win scene's costume and pose.
    EXPECT_EQ(Services::avatar()->cloth(), 8);
    EXPECT_EQ(Services::avatar()->currentAniName(), "pose2_3");
    EXPECT_EQ(*LocalSaveData::avatarTypes(), AVATAR);
    tapAndSettle("confirmButton", 0.6);
    EXPECT_EQ(activeScreen(), ViewID::GAME_STAGE_VIEW);
    EXPECT_EQ(map().stageButton(0)->medal(), "star_bronze") << "the map is built anew";
}

TEST_F(GameFlow, ThirdWinGivesTheStagesBackgroundAndNoGold) {
    // The third stage belongs to the second lesson, so lesson 1 alone would not open it.
    studyLessons({0, 1});
    setWins({0, 0, 2});
    bootToMenu();
    const int gold = LocalSaveData::gold();
    playStage(2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(game().isBonusShown()) << "no bonus with two wins";
        answer(true);
    }
    EXPECT_EQ(LocalSaveData::gold(), gold);
    EXPECT_EQ(lastReward().type_no, 11);
    EXPECT_EQ(lastReward().info, "3");
    // The background has the stage's own index: stage 3 is index 2 and gives scene 2.
    EXPECT_TRUE(Services::itemManager()->hasItem("decoBg", 2));
    EXPECT_EQ(LocalSaveData::gameClearCount()->at(2), 3);
    ui().advance(0.6);
    EXPECT_EQ(toasts({"btn_deco/btn_bg_2"}),
              (std::vector<ToastEntry>{{"btn_deco/btn_bg_2", "Stage 3 3회 미션 성공 (배경)"}}));
}

TEST_F(GameFlow, LaterWinsGive50GoldCountingEveryStagesWinsAndTheBonus) {
    studyLessons({0});
    setWins({3, 1, 0, 0, 0, 0, 0, 0, 0, 2});
    bootToMenu();
    const int gold = LocalSaveData::gold();
    playStage(0);
    answer(true);
    ASSERT_TRUE(game().isBonusShown()) << "three wins: the ordinary reward, so the bonus";
    // The bonus is paid with the second answer, 20 gold, before the game is won. The win then adds
    // 50, which makes the 70 checked below.
    answer(true);
    EXPECT_EQ(LocalSaveData::gold(), gold + 20);
    answer(true);
    EXPECT_EQ(LocalSaveData::gold(), gold + 70);
    // Kind 12 is the bonus and 10 the ordinary win, in the order they were granted.
    EXPECT_EQ(rewardKinds(), (std::vector<int>{12, 10}));
    // The stored wins are 3 + 1 + 2 = 6, and this game makes 7. The first stage's own count would
    // only give 4.
    EXPECT_EQ(lastReward().info, "7") << "the wins of all stages before this one, plus this one";
    ui().advance(0.6);
    EXPECT_EQ(toasts(), (std::vector<ToastEntry>{{"historyGold", "Stage 7회 미션 성공 (50G)"}}));
}

TEST_F(GameFlow, BonusOfTheSecondQuestionStaysAfterLosingOnTheThird) {
    studyLessons({0});
    setWins({1});
    bootToMenu();
    registerAtServer("google-game");
    const int gold = LocalSaveData::gold();
    playStage(0);
    answer(true);
    ASSERT_TRUE(game().isBonusShown());
    // Tapped directly, because answer() waits for the next question, and the gold and the notice
    // have to be seen before that.
    ASSERT_TRUE(ui().tap(game().currentQuestion()->ans == "y" ? "gm_btn_right" : "gm_btn_wrong"));
    ui().advance(0.1);
    EXPECT_EQ(LocalSaveData::gold(), gold + 20) << "at once";
    EXPECT_FALSE(game().isBonusShown());
    EXPECT_EQ(toasts(), (std::vector<ToastEntry>{{"historyGold", "게임 보너스 획득 20G"}}));
    ui().advance(1.2);
    EXPECT_FALSE(Services::toastManager()->isVisible()) << "the bonus notice stays a second";

    answer(false);
    EXPECT_EQ(game().isWin(), 0);
    EXPECT_EQ(LocalSaveData::gold(), gold + 20);
    EXPECT_EQ(rewardKinds(), (std::vector<int>{12}));
    EXPECT_EQ(LocalSaveData::gameClearCount()->at(0), 1) << "a lost game changes no count";
    // The one win was written to the save record only, so the server starts at 0 and must still be
    // there: a lost game sends no score.
    EXPECT_EQ(serverClearCounts()[0], 0);
}

TEST_F(GameFlow, RunningOutOfTimeExplainsTheQuestionOnTheScreen) {
    studyLessons({0});
    bootToMenu();
    playStage(0);
    answer(true);
    const GameQuestion second = *game().currentQuestion();
    // The time for a question is six times 1.5 s, 9.0 s. This stops at about 8.7 s, and the 0.4 s
    // that follow pass the end at about 9.1 s.
    ui().advance(TIME_PER_QUESTION - 0.3);
    EXPECT_EQ(game().phase(), GameView::Phase::Question) << "the sixth animation is still playing";
    ui().advance(0.4);
    ASSERT_EQ(game().phase(), GameView::Phase::Lost);
    EXPECT_EQ(game().seatedFigure()->animationState().current()->name(), "lose");
    EXPECT_TRUE(game().seatedFigure()->animationState().isLooping());
    const TextTable& texts = Services::SYS_TXT();
    EXPECT_EQ(textOf(ui().find("explanation")),
              GameContent::explanation(second, texts["WRONG_SENTENCE"], texts["RIGHT_SENTENCE"]));
}

TEST_F(GameFlow, ExplanationsOfAWrongAndARightSentence) {
    // The questions are replaced before the app boots, so the game is built from the controlled
    // ones.
    replacePackageJson({{"practice0", CONTROLLED_PRACTICE}});
    studyLessons({0});
    bootToMenu();
    playStage(0);
    const TextTable& texts = Services::SYS_TXT();
    // Answers the question wrongly, or right up to it; then explains it.
    auto loseOn = [&](const std::string& ex) -> std::string {
        // The order is shuffled, so questions are answered rightly until the wanted one is up. The
        // stage asks all three of its controlled questions, so the sentence comes before the game
        // can be won.
        while (game().currentQuestion()->text != GameContent::questionText(ex))
            answer(true);
        answer(false);
        EXPECT_EQ(game().isWin(), 0);
        return textOf(ui().find("explanation"));
    };
    const std::string wrong = loseOn("방이 호텔{처럼 같아요}.");
    // The practice question that holds the sentence is kept for review; the right answers before
    // it keep nothing.
    const auto kept = LocalSaveData::reviewItems().value_or(std::vector<ReviewItem>{});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].ref, (ReviewRef{ReviewRef::SENTENCES, 1, 2, 0}));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // explanation begins with the heading for a wrong sentence.
    EXPECT_EQ(wrong.rfind(texts["WRONG_SENTENCE"] + "\n\n", 0), 0u) << wrong;
    EXPECT_NE(wrong.find(" → 방이 <font color='#397d8f'>호텔 같아요</font>."), std::string::npos) << wrong;
    EXPECT_EQ(textOf(ui().find("explainHeading")),
              GameContent::grammarPage(
                  StudyContent::readGrammar(*Services::assets()->json("grammar_1"), "").value(),
                  *game().currentQuestion())
                  ->title);

    tapAndSettle("retryButton", 0.6);
    waitOutCountdown();
    // The retry is a new game with a new order, and the same helper finds the sentence wherever it
    // comes.
    const std::string right = loseOn("밥을 먹{기로 했어요}.");
    // The whole text is compared, down to the quotation marks: this explanation has double quotes
    // in its font tag, the correction above has single ones.
    EXPECT_EQ(right, texts["RIGHT_SENTENCE"] + "\n\n밥을 먹<font color=\"#397d8f\">기로 했어요</font>." +
                         GameContent::RIGHT_MARK);
}

TEST_F(GameFlow, PageXShowsNoGrammarButtonAndNoHeading) {
    replacePackageJson({{"practice0", CONTROLLED_PRACTICE}});
    studyLessons({0});
    bootToMenu();
    playStage(0);
    // The page "x" is read as no value, so the loop stops at the one question of this stage that
    // has no grammar page.
    while (game().currentQuestion()->code)
        answer(true);
    answer(false);
    ASSERT_EQ(game().isWin(), 0);
    EXPECT_EQ(textOf(ui().find("explainHeading")), "");
    EXPECT_FALSE(ui().find("grammarButton")->isVisible());
    // The long sentence wraps inside its panel.
    auto* explanation = dynamic_cast<engine::Label*>(ui().find("explanation"));
    auto* scroller = dynamic_cast<engine::ScrollContainer*>(ui().find("explainScroller"));
    ASSERT_TRUE(explanation && scroller);
    EXPECT_LE(explanation->textWidth(), scroller->viewSize().x);
    EXPECT_GE(explanation->lineCount(), 4);
}

TEST_F(GameFlow, ChapterFourServesBothStagesOfItsLesson) {
    replacePackageJson({{"practice0", CONTROLLED_PRACTICE}});
    studyLessons({0});
    bootToMenu();
    auto chaptersOf = [this] {
        std::vector<int> chapters;
        for (const auto& question : game().exItems())
            chapters.push_back(question.ch);
        // Sorted because the questions come shuffled. The test is about which chapters are asked,
        // not their order.
        std::sort(chapters.begin(), chapters.end());
        return chapters;
    };
    openMap();
    startStage(0);
    EXPECT_EQ(chaptersOf(), (std::vector<int>{2, 3, 4}));
    // Leaving is possible only after the countdown, so its full length and a little more has to
    // pass before the back button is tapped.
    ui().advance(COUNTDOWN_SECONDS + 0.2);
    tapAndSettle("btn_back", 0.6);
    startStage(1);
    // Chapter 4 turns up again here. With only two matching sentences the game is shorter than the
    // usual three questions.
    EXPECT_EQ(chaptersOf(), (std::vector<int>{4, 6}));
    waitOutCountdown();
    answer(true);
    answer(true);
    EXPECT_EQ(game().isWin(), 1) << "a stage with two questions is won by answering both";
}

TEST_F(GameFlow, GrammarViewShowsThePageOverTheGameAndUnloadsItOnClose) {
    studyLessons({0});
    bootToMenu();
    playStage(0);
    answer(false);
    const GameQuestion question = *game().currentQuestion();
    ASSERT_TRUE(question.code);
    // Questions count chapters and pages from 1, while folders, titles and the cached positions
    // count from 0, hence the 1 taken off here and below.
    const std::string folder = StudyView::chapterFolder(0, question.ch - 1);
    ui().advance(1.0);
    // No time is advanced after this tap, so the spinner can still be seen before the chapter's
    // pictures are in.
    ASSERT_TRUE(ui().tap("grammarButton"));
    EXPECT_TRUE(ui().app().stage().isTouchBlocked()) << "the blocking spinner";
    ASSERT_TRUE(ui().pumpUntil([&] { return Services::assets()->isFolderLoaded(folder); }));
    ui().advance(GameView::GRAMMAR_SLIDE_SECONDS + 0.1);
    ASSERT_TRUE(game().isGrammarViewUp());
    EXPECT_FALSE(ui().app().stage().isTouchBlocked());
    EXPECT_TRUE(Services::assets()->isFolderLoaded(folder));
    EXPECT_EQ(CacheData::currentLesson, 0);
    EXPECT_EQ(CacheData::currentChapter, question.ch - 1);
    EXPECT_EQ(CacheData::currentPageNum, *question.code - 1);
    ASSERT_NE(game().grammarPage(), nullptr);
    EXPECT_EQ(game().grammarPage()->titleText(), textOf(ui().find("explainHeading")));
    EXPECT_EQ(game().grammarPage()->pageIndex(), *question.code - 1);
    EXPECT_EQ(textOf(ui().find("grammarTitle")), SubTitles::title(0, question.ch - 1));
    EXPECT_FALSE(ui().find("gameScene")->isVisible());

    tapAndSettle("btn_close", 0.5);
    EXPECT_FALSE(game().isGrammarViewUp());
    EXPECT_EQ(ui().find("grammarLayer"), nullptr);
    EXPECT_TRUE(ui().find("gameScene")->isVisible());
    // The chapter's folder is loaded just for this page. Closing must release it without touching
    // the game's pictures, as the game is still on the screen behind.
    EXPECT_FALSE(Services::assets()->isFolderLoaded(folder));
    EXPECT_EQ(Services::assets()->atlas("atlas_study_0"), nullptr);
    EXPECT_NE(Services::assets()->atlas("atlas_game_0"), nullptr) << "the game's own stay";
}

TEST_F(GameFlow, RetryKeepsTheGamesPicturesAndLeavingReleasesThem) {
    studyLessons({0});
    bootToMenu();
    playStage(0);
    answer(false);
    ui().advance(1.0);
    // Kept only to compare addresses, and never read through, since the retry replaces the lost
    // game's screen.
    auto* lost = &game();
    tapAndSettle("retryButton", 0.8);
    ASSERT_EQ(activeScreen(), ViewID::GAME_VIEW);
    EXPECT_NE(&game(), lost);
    // The retry mark has been used up by now. If it stayed set, it could still be taken for a
    // retry when the game is really left.
    EXPECT_FALSE(CacheData::isGameRetry);
    EXPECT_TRUE(Services::assets()->isFolderLoaded(GameStageView::GAMES_FOLDER));
    EXPECT_NE(Services::assets()->atlas("atlas_game_0"), nullptr);
    EXPECT_EQ(CacheData::curLoadedGrmAtlasName, std::optional<std::string>("atlas_game"));
    EXPECT_EQ(game().phase(), GameView::Phase::CountDown);

    // The back key does nothing during the countdown, so the first question has to be up before
    // leaving.
    waitOutCountdown();
    ui().back();
    ui().advance(0.6);
    EXPECT_EQ(activeScreen(), ViewID::GAME_STAGE_VIEW) << "a retry replaced the game: back leads to the map";
    EXPECT_FALSE(Services::assets()->isFolderLoaded(GameStageView::GAMES_FOLDER));
    EXPECT_EQ(Services::assets()->atlas("atlas_game_0"), nullptr);
    EXPECT_EQ(Services::assets()->json(GameView::SKELETON_ASSET), nullptr);
    EXPECT_EQ(CacheData::curLoadedGrmAtlasName, std::nullopt);
    EXPECT_EQ(CacheData::currentPageNum, -1);
}

TEST_F(GameFlow, AttendanceIsStillCountedOnReturningToTheAppAfterAGame) {
    studyLessons({0});
    bootToMenu();
    // Read after the menu has counted today, so the one day more at the end can only come from
    // returning to the app.
    const int days = LocalSaveData::totalAttendance();
    playStage(0);
    tapAndSettle("btn_back", 0.6);
    ASSERT_EQ(activeScreen(), ViewID::GAME_STAGE_VIEW);
    // Back on the map, the app goes to the background until the next day.
    device.notifyBackground();
    // Moves the calendar a full 24 hours while the app is in the background, so the date has
    // changed when it returns. This is separate from ui().advance(), which moves the driver's
    // clock.
    calendar.advanceMilliseconds(24LL * 3600 * 1000);
    device.notifyForeground();
    ui().advance(0.5);
    EXPECT_EQ(LocalSaveData::totalAttendance(), days + 1);
    EXPECT_EQ(lastReward().type_no, 14);
}

} // namespace
} // namespace app::testing
