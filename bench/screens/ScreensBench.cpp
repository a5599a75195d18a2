// Frame cost of every screen the screenshot tour reaches, headless on the GL path at 1080x2400
// (parts that run on their own device, the tablet, at its size, listed but not in the figure): at
// each shot, drawing the stage as it stands until its pixels are done, against one full-screen
// textured blit, in alternating rounds. Each screen's ratio is the median of its rounds' ratios;
// the figure is the costliest screen at 1080x2400. The boards come from a stand-in server the bench
// starts on loopback.
#include "bench/Figures.h"
#include "bench/FrameTiming.h"
#include "bench/PackageDir.h"
#include "engine/core/Clock.h"
#include "engine/input/Application.h"
#include "engine/testing/UiDriver.h"
#include "src/shell/tour/Tour.h"
#include "tests/server/ServerProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <SDL.h>

namespace {

using namespace engine;

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 2400;
constexpr int ROUNDS = 7;
constexpr int WARM_UP_FRAMES = 3;
constexpr int FRAMES = 15;

struct ScreenFigure {
    std::string name;
    bench::Paired paired;
    FrameStats stats;
    double ratio = 0.0;
    bool atTourSize = false;
};

} // namespace

int main() {
    const std::string install = bench::packageDir();
    const std::filesystem::path shots =
        std::filesystem::temp_directory_path() / ("ov-screens-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(shots);

    server::testing::TempDir serverData;
    std::string why;
    auto server = server::testing::ServerProcess::start({"--data", serverData.path().string()}, &why);
    if (!server) {
        std::fprintf(stderr, "screens bench: no stand-in server: %s\n", why.c_str());
        return 1;
    }

    RealClock clock;
    std::vector<ScreenFigure> figures;
    auto measure = [&](const std::string& name, testing::UiDriver& ui) {
        Application& app = ui.app();
        SDL_Renderer* sdl = app.video().renderer();
        auto blit = app.renderer().makeTexture(
            bench::noisePicture(app.video().screenWidth(), app.video().screenHeight()), 1.0f);
        if (!blit)
            return;
        ScreenFigure figure{name, {}, {}};
        figure.paired = bench::alternate(
            ROUNDS,
            [&] {
                return bench::millisecondsPerFrame(clock, WARM_UP_FRAMES, FRAMES, [&] {
                    figure.stats = app.renderer().renderStage(app.stage(), app.layout());
                    bench::finish(sdl);
                });
            },
            [&] { return bench::millisecondsPerBlit(clock, WARM_UP_FRAMES, FRAMES, sdl, (*blit)->sdl()); });
        std::vector<double> ratios;
        for (std::size_t i = 0; i < figure.paired.values.size() && i < figure.paired.references.size(); ++i)
            ratios.push_back(figure.paired.values[i] / figure.paired.references[i]);
        figure.ratio = bench::median(ratios);
        figure.atTourSize = app.video().screenWidth() == WIDTH && app.video().screenHeight() == HEIGHT;
        figures.push_back(std::move(figure));
    };
    auto toured = app::runTour(shots, {"tall", WIDTH, HEIGHT}, install,
                               "http://127.0.0.1:" + std::to_string(server->port()), measure);
    std::error_code ignored;
    std::filesystem::remove_all(shots, ignored);
    if (!toured) {
        std::fprintf(stderr, "screens bench: %s\n", toured.error().message.c_str());
        return 1;
    }

    const ScreenFigure* worst = nullptr;
    auto ratio = [](const ScreenFigure& f) {
        return f.ratio;
    };
    for (const ScreenFigure& f : figures) {
        std::printf("screens_%s: %.2f ms, %.2f x blit (%d nodes, %d draw calls, %d culled, %d hidden)\n",
                    f.name.c_str(), f.paired.value, ratio(f), f.stats.nodes, f.stats.drawCalls,
                    f.stats.culled, f.stats.occluded);
        if (f.atTourSize && (!worst || ratio(f) > ratio(*worst)))
            worst = &f;
    }
    if (worst)
        bench::printFigure("the costliest screen's frame at 1080x2400 (" + worst->name + ")", worst->paired,
                           "ms", "full-screen blit", "at most 3 x");
    return 0;
}
