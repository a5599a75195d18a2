// The quiz game's two costs, on the real application and package, headless on the GL path at
// 1080x2400: loading the "games" folder (atlas pages decoded and uploaded, the seated figure's
// skeleton read), against the countdown's 4 s that a start shows the learner anyway; and a frame
// of a question (the tunnel scrolling, the car bobbing, the seated figure's timer animating, the
// step and the draw until its pixels are done) against one full-screen blit in the same run.
#include "bench/Figures.h"
#include "bench/FrameTiming.h"
#include "bench/PackageDir.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Clock.h"
#include "engine/testing/UiDriver.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/shell/TourApp.h"
#include "src/shell/tour/Tour.h"
#include "src/view/GameStageView.h"
#include "src/view/GameView.h"
#include "tests/unit/platform/TempFolder.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

namespace {

using namespace engine;

constexpr int LOAD_RUNS = 7;
constexpr int FRAME_RUNS = 5;
constexpr int WARM_UP_FRAMES = 5;
// Five runs of these stay within one question's 9 s of time.
constexpr int FRAMES_PER_RUN = 40;
constexpr double COUNTDOWN_MS = 4000.0;

int fail(const std::string& message) {
    std::fprintf(stderr, "game bench: %s\n", message.c_str());
    return 1;
}

// Wall milliseconds from asking for the folder to its being there; -1 when the load failed.
double loadGamesFolder(testing::UiDriver& ui, const RealClock& clock) {
    AssetStore& assets = *app::Services::assets();
    assets.releaseFolder(app::GameStageView::GAMES_FOLDER);
    const Seconds start = clock.now();
    bool done = false;
    bool failed = false;
    assets.requireFolder(app::GameStageView::GAMES_FOLDER, [&](const std::vector<std::string>& errors) {
        done = true;
        failed = !errors.empty();
    });
    if (!ui.pumpUntil([&] { return done; }) || failed)
        return -1.0;
    return (clock.now() - start).count() * 1000.0;
}

app::GameView* activeGame() {
    return dynamic_cast<app::GameView*>(app::Root::viewControl()->navigator().activeScreen());
}

// From the main menu, by taps, to the first question of the first stage.
Status openFirstQuestion(testing::UiDriver& ui) {
    for (const char* name : {app::ViewEvent::SHOW_GAME_STAGE_VIEW, "stage1", "confirmButton"}) {
        if (auto tapped = ui.tap(name); !tapped)
            return tapped;
        ui.advance(0.6);
    }
    if (auto loaded = ui.pumpUntil([] { return !app::Services::assets()->isLoading(); }); !loaded)
        return loaded;
    for (int i = 0; i < 300 && (!activeGame() || activeGame()->phase() != app::GameView::Phase::Question);
         ++i)
        ui.advance(0.02);
    if (!activeGame() || activeGame()->phase() != app::GameView::Phase::Question)
        return Error{"the game's first question did not show"};
    return {};
}

} // namespace

int main() {
    const std::string install = bench::packageDir();
    const DeviceProfile profile{"tall", 1080, 2400};
    const engine::testing::TempFolder saves; // a fresh device's save record
    auto tour = app::TourApp::boot(profile, install, saves.path());
    if (!tour)
        return fail(tour.error().message);
    auto& ui = (*tour)->ui();
    // A learner who has just signed up, by taps, on the main menu once its notice has gone.
    app::TourOptions quiet;
    quiet.checks = app::ShotChecks::Off;
    app::TourContext context(ui, (*tour)->entry(), {}, {}, quiet);
    if (auto signedUp = app::signUpOffline(context); !signedUp)
        return fail(signedUp.error().message);
    ui.advance(5.0);
    if (app::Root::viewControl()->activeScreenId() != app::ViewID::MAIN_VIEW)
        return fail("the main menu did not open (is the package built in " + install + "?)");
    // Lesson 1 practised, so its first stage is open.
    auto progress = app::AppSettings::DEF_PROGRESS_STUDY();
    progress[0].assign(progress[0].size(), 90);
    (void)app::LocalSaveData::setProgressStudy(progress);

    RealClock clock;
    auto load = bench::alternate(
        LOAD_RUNS, [&] { return loadGamesFolder(ui, clock); }, [] { return COUNTDOWN_MS; });
    bench::printFigure("games folder load", load, "ms", "the countdown", "at most 0.3 x");
    app::Services::assets()->releaseFolder(app::GameStageView::GAMES_FOLDER);

    if (auto opened = openFirstQuestion(ui); !opened)
        return fail(opened.error().message);
    Application& application = ui.app();
    SDL_Renderer* sdl = application.video().renderer();
    Renderer& renderer = application.renderer();
    auto blitTexture = renderer.makeTexture(bench::noisePicture(profile.width, profile.height), 1.0f);
    if (!blitTexture)
        return fail(blitTexture.error().message);
    FrameStats stats;
    auto frame = bench::alternate(
        FRAME_RUNS,
        [&] {
            return bench::millisecondsPerFrame(clock, WARM_UP_FRAMES, FRAMES_PER_RUN, [&] {
                ui.advance(1.0 / 60.0);
                stats = renderer.renderStage(application.stage(), application.layout());
                bench::finish(sdl);
            });
        },
        [&] {
            return bench::millisecondsPerBlit(clock, WARM_UP_FRAMES, FRAMES_PER_RUN, sdl,
                                              (*blitTexture)->sdl());
        });
    if (activeGame()->phase() != app::GameView::Phase::Question)
        return fail("the question ended while its frames were measured");
    std::printf("game_renderer: %s\n", application.video().rendererName().c_str());
    std::printf("game_nodes: %d nodes, %d draw calls\n", stats.nodes, stats.drawCalls);
    bench::printFigure("quiz frame", frame, "ms", "one full-screen blit", "at most 3 x");

    tour->reset();
    return 0;
}
