// The study screen's two waits, on the real application and package, headless on the GL path at
// 1080x2400: loading one chapter folder (atlas pages decoded and uploaded), against the 1.2 s the
// learner waits behind the learning goal anyway; and building a chapter's grammar pages once the
// folder is in (text laid out, the first frame's text rasterised), and the comparison card a swipe
// draws, each against one full-screen blit measured in the same run.
#include "bench/Figures.h"
#include "bench/FrameTiming.h"
#include "bench/PackageDir.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Clock.h"
#include "engine/testing/UiDriver.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/Services.h"
#include "src/content/StudyContent.h"
#include "src/shell/TourApp.h"
#include "src/view/StudyView.h"
#include "src/view/study/GrammarPage.h"
#include "tests/unit/platform/TempFolder.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <nlohmann/json.hpp>

namespace {

using namespace engine;

// Chapters of every lesson, the heaviest pictures and the longest pages among them.
constexpr std::array<std::array<int, 2>, 5> CHAPTERS{{{0, 2}, {1, 4}, {2, 6}, {3, 7}, {4, 0}}};
constexpr int RUNS = 5;

int fail(const std::string& message) {
    std::fprintf(stderr, "study bench: %s\n", message.c_str());
    return 1;
}

// Wall milliseconds from queueing the folder to its last texture; -1 when the load failed.
double loadChapter(testing::UiDriver& ui, const RealClock& clock, int lesson, int chapter) {
    AssetStore& assets = *app::Services::assets();
    const Seconds start = clock.now();
    bool done = false;
    assets.enqueueFolder(app::StudyView::chapterFolder(lesson, chapter));
    assets.loadQueue(nullptr, [&](const std::vector<std::string>&) { done = true; });
    if (!ui.pumpUntil([&] { return done; }))
        return -1.0;
    return (clock.now() - start).count() * 1000.0;
}

std::vector<app::GrammarEntry> entriesOf(int lesson, int chapter) {
    const auto* file = app::Services::assets()->json(app::StudyContent::grammarFileName(lesson));
    if (!file)
        return {};
    auto grammar = app::StudyContent::readGrammar(*file, "grammar");
    return grammar ? app::StudyContent::chapter(*grammar, chapter) : std::vector<app::GrammarEntry>{};
}

// The pages as the study screen builds them, and the first frame that shows one of them (its text
// is rasterised then). With `compare`, only what a swipe adds later: each comparison card drawn and
// the frame after it.
double buildPages(testing::UiDriver& ui, const RealClock& clock, int lesson, int chapter, bool compare) {
    Application& application = ui.app();
    const auto entries = entriesOf(lesson, chapter);
    if (entries.empty())
        return -1.0;
    app::CacheData::currentLesson = lesson;
    app::CacheData::currentChapter = chapter;
    const auto width = static_cast<float>(app::AppSettings::width);
    const auto height = static_cast<float>(app::AppSettings::height);
    auto frame = [&] {
        (void)application.renderer().renderStage(application.stage(), application.layout());
        bench::finish(application.video().renderer());
    };
    Seconds start = clock.now();
    auto& row = application.stage().emplaceChild<Node>("benchPages");
    std::vector<app::GrammarPage*> pages;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        pages.push_back(&row.emplaceChild<app::GrammarPage>(*app::Services::ui(), entries[k],
                                                            static_cast<int>(k), width, height));
        pages.back()->setVisible(k == 0);
    }
    frame();
    if (compare) {
        // The swipes: one page's card at a time, as the learner reaches it.
        start = clock.now();
        for (auto* page : pages) {
            page->drawMore();
            frame();
        }
    }
    const double ms =
        (clock.now() - start).count() * 1000.0 / (compare ? static_cast<double>(pages.size()) : 1.0);
    (void)application.stage().removeChild(row);
    return ms;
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
    if (auto loaded = ui.pumpUntil([&] { return (*tour)->entry().root().hasLoadedAssets(); }); !loaded)
        return fail(loaded.error().message);
    ui.advance(3.0);

    Application& application = ui.app();
    SDL_Renderer* sdl = application.video().renderer();
    auto blitTexture =
        application.renderer().makeTexture(bench::noisePicture(profile.width, profile.height), 1.0f);
    if (!blitTexture)
        return fail(blitTexture.error().message);
    RealClock clock;
    AssetStore& assets = *app::Services::assets();

    std::size_t next = 0;
    auto load = bench::alternate(
        RUNS * static_cast<int>(CHAPTERS.size()),
        [&] {
            const auto [lesson, chapter] = CHAPTERS[next++ % CHAPTERS.size()];
            const double ms = loadChapter(ui, clock, lesson, chapter);
            assets.releaseAtlas(app::StudyView::ATLAS_NAME);
            return ms;
        },
        [] { return static_cast<double>(app::AppSettings::LOADING_MILSEC); });
    bench::printFigure("chapter folder load", load, "ms", "the learning goal's least time", "at most 0.3 x");

    for (bool compare : {false, true}) {
        next = 0;
        auto build = bench::alternate(
            RUNS * static_cast<int>(CHAPTERS.size()),
            [&] {
                const auto [lesson, chapter] = CHAPTERS[next++ % CHAPTERS.size()];
                if (loadChapter(ui, clock, lesson, chapter) < 0)
                    return -1.0;
                const double ms = buildPages(ui, clock, lesson, chapter, compare);
                assets.releaseAtlas(app::StudyView::ATLAS_NAME);
                return ms;
            },
            [&] { return bench::millisecondsPerBlit(clock, 5, 30, sdl, (*blitTexture)->sdl()); });
        bench::printFigure(compare ? "comparison card drawn during a swipe" : "chapter pages build", build,
                           "ms", "one full-screen blit", "stated: the frame it takes");
    }

    tour->reset();
    return 0;
}
