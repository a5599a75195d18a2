// Frame cost of the conversation page, headless on the GL path at 1080x2400, against one
// full-screen blit measured in the same run. The page is reached by taps (lesson 3, chapter 2)
// and kept at its busiest: the partner says the line whose thought balloon fades from one picture
// to the next while the learner idles, and the first line's translation unfolds and folds again
// without a pause, so the balloons below it move every frame. A frame is the application's step
// and the draw, until its pixels are done.
#include "bench/Figures.h"
#include "bench/FrameTiming.h"
#include "bench/PackageDir.h"
#include "bench/SignedInApp.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Clock.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/ToggleButton.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/view/StudyView.h"
#include "src/view/study/ConversationPage.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

namespace {

using namespace engine;

constexpr int RUNS = 5;
constexpr int FRAMES = 120;
constexpr int WARM_UP_FRAMES = 10;
// Lesson 3, chapter 2, line 3: 유진's "rain" that turns into "umbrella".
constexpr int PICTURE_LINE = 2;
// The line is said again before its picture change has quite settled; the translation turns
// over as soon as it has unfolded or folded.
constexpr int LINE_FRAMES = 150;
constexpr int UNFOLD_FRAMES = 18;

int fail(const std::string& message) {
    std::fprintf(stderr, "conversation bench: %s\n", message.c_str());
    return 1;
}

app::ConversationPage* conversation() {
    auto* study = dynamic_cast<app::StudyView*>(app::Root::viewControl()->navigator().activeScreen());
    return study ? dynamic_cast<app::ConversationPage*>(study->conversationPage()) : nullptr;
}

Status tapAndWait(testing::UiDriver& ui, std::string_view name, double seconds) {
    if (auto tapped = ui.tap(name); !tapped)
        return tapped;
    ui.advance(seconds);
    return {};
}

} // namespace

int main() {
    const std::string install = bench::packageDir();
    const DeviceProfile profile{"tall", 1080, 2400};
    auto booted = bench::SignedInApp::boot(profile, install);
    if (!booted)
        return fail(booted.error().message);
    auto& ui = (*booted)->ui();
    // Lessons 1 and 2 practised, so lesson 3 is open.
    if (auto stored = app::LocalSaveData::setProgressStudy(
            {std::vector<int>(8, 100), std::vector<int>(7, 100), std::vector<int>(8, -1),
             std::vector<int>(8, -1), std::vector<int>(8, -1)});
        !stored)
        return fail(stored.error().message);
    for (auto [name, seconds] : {std::pair<const char*, double>{app::ViewEvent::SHOW_LESSON_LIST_VIEW, 1.0},
                                 {"lesson3", 1.5},
                                 {"chapter2", 0.4}})
        if (auto s = tapAndWait(ui, name, seconds); !s)
            return fail(s.error().message);
    if (auto loaded = ui.pumpUntil([] { return !app::Services::assets()->isLoading(); }); !loaded)
        return fail(loaded.error().message);
    ui.advance(2.5);
    app::ConversationPage* page = conversation();
    if (!page || page->balloons().size() <= PICTURE_LINE)
        return fail("the conversation of lesson 3, chapter 2 did not open (is the package built in " +
                    install + "?)");
    app::SpeechBalloon& pictureLine = *page->balloons()[PICTURE_LINE];
    app::SpeechBalloon& unfolding = *page->balloons()[0];
    if (!unfolding.translationToggle())
        return fail("the first line has no translation");

    Application& application = ui.app();
    SDL_Renderer* sdl = application.video().renderer();
    Renderer& renderer = application.renderer();
    auto blitTexture = renderer.makeTexture(bench::noisePicture(profile.width, profile.height), 1.0f);
    if (!blitTexture)
        return fail(blitTexture.error().message);

    RealClock clock;
    FrameStats stats;
    int frame = 0;
    auto busyFrame = [&] {
        if (frame % LINE_FRAMES == 0) {
            if (auto tapped = ui.tap(pictureLine.bubble()); !tapped)
                std::fprintf(stderr, "conversation bench: the picture line took no tap: %s\n",
                             tapped.error().message.c_str());
        }
        if (frame % UNFOLD_FRAMES == 0) {
            if (auto tapped = ui.tap(*unfolding.translationToggle()); !tapped)
                std::fprintf(stderr, "conversation bench: the translation toggle took no tap: %s\n",
                             tapped.error().message.c_str());
        }
        ++frame;
        ui.advance(1.0 / 60.0);
        stats = renderer.renderStage(application.stage(), application.layout());
        bench::finish(sdl);
    };
    // The picture line stands in view under the first one.
    page->list().setScrollPosition({0, 0});
    auto paired = bench::alternate(
        RUNS, [&] { return bench::millisecondsPerFrame(clock, WARM_UP_FRAMES, FRAMES, busyFrame); },
        [&] { return bench::millisecondsPerBlit(clock, WARM_UP_FRAMES, 60, sdl, (*blitTexture)->sdl()); });

    std::printf("conversation_renderer: %s\n", application.video().rendererName().c_str());
    std::printf("conversation_nodes: %d nodes, %d draw calls, %d culled, %d occluded\n", stats.nodes,
                stats.drawCalls, stats.culled, stats.occluded);
    bench::printFigure("conversation page frame (figures, unfolding, picture change)", paired, "ms",
                       "one full-screen blit", "at most 3 x");

    booted->reset();
    return 0;
}
