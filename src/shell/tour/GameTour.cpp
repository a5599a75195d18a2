// The game reached from the main menu's game button, for a learner who has practised lessons 1
// and 2 and won some stages: the stage map with its medals, the start dialog of an open and of a
// locked stage; then a game of the first stage: the countdown, the second question with its bonus,
// a wrong answer's explanation and its grammar page, and a won retry. On a tablet, the second
// question.
#include "engine/assets/AssetStore.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/ScrollContainer.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/Tour.h"
#include "src/view/GameStageView.h"
#include "src/view/GameView.h"

namespace app {

namespace {

// Gold, silver and bronze on the first three stages; stage 4 open but never won.
const std::vector<int> WINS{5, 2, 1, 0, 0, 0, 0, 0, 0, 0};

engine::Status openStageMap(TourContext& tour) {
    // Lessons 1 and 2 practised, so four stages are open.
    auto progress = AppSettings::DEF_PROGRESS_STUDY();
    for (std::size_t lesson : {0u, 1u})
        progress[lesson].assign(progress[lesson].size(), 80);
    if (auto stored = LocalSaveData::setProgressStudy(progress); !stored)
        return stored;
    if (auto stored = LocalSaveData::setGameClearCount(WINS); !stored)
        return stored;
    // The first sign-in notice has gone by now.
    tour.ui().advance(3.0);
    if (auto s = tour.tap(ViewEvent::SHOW_GAME_STAGE_VIEW, 1.0); !s)
        return s;
    return tour.expectScreen(ViewID::GAME_STAGE_VIEW);
}

engine::Status shootStageMap(TourContext& tour) {
    if (auto s = tour.shot(ViewID::GAME_STAGE_VIEW); !s)
        return s;
    if (auto s = tour.tap("stage1", 0.8); !s)
        return s;
    if (auto s = tour.shot("gameStageView-dialog"); !s)
        return s;
    if (auto s = tour.tap("cancelButton", 0.6); !s)
        return s;

    // Down to Busan, whose stages wait for lesson 3.
    auto* map = dynamic_cast<engine::ScrollContainer*>(tour.ui().find("stageMap"));
    if (!map)
        return engine::Error{"gameTour: no stage map"};
    map->scrollTo(0, map->maxScrollPosition().y, engine::Seconds{0.3});
    tour.ui().advance(0.6);
    if (auto s = tour.tap("stage6", 0.8); !s)
        return s;
    if (auto s = tour.shot("gameStageView-locked"); !s)
        return s;
    return tour.tap("confirmButton", 0.6);
}

GameView* activeGame() {
    return dynamic_cast<GameView*>(Root::viewControl()->navigator().activeScreen());
}

// Confirms the first stage's dialog and waits for the game's pictures and the countdown's start.
engine::Status startFirstStage(TourContext& tour) {
    if (auto s = tour.tap("stage1", 0.8); !s)
        return s;
    if (auto s = tour.tap("confirmButton", 0.2); !s)
        return s;
    if (auto loaded = tour.ui().pumpUntil([] { return !Services::assets()->isLoading(); }); !loaded)
        return loaded;
    tour.ui().advance(1.4);
    return tour.expectScreen(ViewID::GAME_VIEW);
}

// Taps O or X, rightly or not, and lets the next question come in.
engine::Status answer(TourContext& tour, bool rightly, double settle = 1.2) {
    auto* game = activeGame();
    const GameQuestion* question = game ? game->currentQuestion() : nullptr;
    if (!question)
        return engine::Error{"gameTour: no question on the screen"};
    const bool o = (question->ans == "y") == rightly;
    return tour.tap(o ? "gm_btn_right" : "gm_btn_wrong", settle);
}

engine::Status playToTheSecondQuestion(TourContext& tour, bool shootCountdown) {
    if (auto s = startFirstStage(tour); !s)
        return s;
    // The "2" at its smallest, the car half-way in.
    tour.ui().advance(1.8);
    if (shootCountdown) {
        if (auto s = tour.shot("gameView-countdown"); !s)
            return s;
    }
    tour.ui().advance(2.6);
    if (auto s = answer(tour, true); !s)
        return s;
    // The bonus balloon has risen by now.
    tour.ui().advance(0.5);
    return tour.shot("gameView-question");
}

} // namespace

engine::Status gameTour(TourContext& tour) {
    if (auto s = openStageMap(tour); !s)
        return s;
    if (auto s = shootStageMap(tour); !s)
        return s;
    auto* map = dynamic_cast<engine::ScrollContainer*>(tour.ui().find("stageMap"));
    if (!map)
        return engine::Error{"gameTour: no stage map"};
    map->scrollTo(0, 0, engine::Seconds{0.3});
    tour.ui().advance(0.6);
    if (auto s = playToTheSecondQuestion(tour, true); !s)
        return s;

    if (auto s = answer(tour, false, 1.5); !s)
        return s;
    if (auto s = tour.shot("gameView-lost"); !s)
        return s;
    if (auto s = tour.tap("grammarButton", 0.1); !s)
        return s;
    if (auto loaded = tour.ui().pumpUntil([] { return !Services::assets()->isLoading(); }); !loaded)
        return loaded;
    tour.ui().advance(0.6);
    if (auto s = tour.shot("gameView-grammar"); !s)
        return s;
    if (auto s = tour.tap("btn_close", 0.6); !s)
        return s;

    if (auto s = tour.tap("retryButton", 0.8); !s)
        return s;
    tour.ui().advance(4.2);
    for (int k = 0; k < 3; ++k) {
        if (auto s = answer(tour, true); !s)
            return s;
    }
    tour.ui().advance(1.2);
    return tour.shot("gameView-won");
}

engine::Status gameOnTabletTour(TourContext& tour) {
    if (auto s = openStageMap(tour); !s)
        return s;
    return playToTheSecondQuestion(tour, false);
}

} // namespace app
