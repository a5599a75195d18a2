// Frame cost of the main menu (scenery, avatar, buttons, profile bar) booted on the real package,
// headless on the GL path at 1080x2400, against one full-screen textured blit in the same run. A
// frame is the application's step (tweens, the avatar's animation) and the draw, until its pixels
// are done.
#include "bench/Figures.h"
#include "bench/FrameTiming.h"
#include "bench/PackageDir.h"
#include "bench/SignedInApp.h"
#include "engine/core/Clock.h"
#include "engine/testing/UiDriver.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <SDL.h>

namespace {

using namespace engine;

constexpr int WARM_UP_FRAMES = 10;

int fail(const std::string& message) {
    std::fprintf(stderr, "mainmenu bench: %s\n", message.c_str());
    return 1;
}

} // namespace

int main() {
    const std::string install = bench::packageDir();
    const DeviceProfile profile{"tall", 1080, 2400};

    auto booted = bench::SignedInApp::boot(profile, install);
    if (!booted)
        return fail(booted.error().message);
    auto& ui = (*booted)->ui();

    Application& application = ui.app();
    SDL_Renderer* sdl = application.video().renderer();
    Renderer& renderer = application.renderer();
    auto blitTexture = renderer.makeTexture(bench::noisePicture(profile.width, profile.height), 1.0f);
    if (!blitTexture)
        return fail(blitTexture.error().message);

    // Rounds of blits and menu frames in turn, so that the machine's drift falls on both alike.
    RealClock clock;
    FrameStats stats;
    auto paired = bench::alternate(
        7,
        [&] {
            return bench::millisecondsPerFrame(clock, WARM_UP_FRAMES, 60, [&] {
                ui.advance(1.0 / 60.0);
                stats = renderer.renderStage(application.stage(), application.layout());
                bench::finish(sdl);
            });
        },
        [&] { return bench::millisecondsPerBlit(clock, WARM_UP_FRAMES, 60, sdl, (*blitTexture)->sdl()); });

    std::printf("mainmenu_renderer: %s\n", application.video().rendererName().c_str());
    std::printf("mainmenu_nodes: %d nodes, %d draw calls, %d hidden beneath the backdrop\n", stats.nodes,
                stats.drawCalls, stats.occluded);
    bench::printFigure("main menu frame at 1080x2400", paired, "ms", "full-screen blit", "at most 3 x");

    return 0;
}
