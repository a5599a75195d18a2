// Frame cost of the main menu (scenery, avatar, buttons, profile bar) booted on the real package,
// headless on the GL path at 1080x2400, against one full-screen textured blit in the same run. A
// frame is the application's step (tweens, the avatar's animation) and the draw, until its pixels
// are done.
#include "bench/Figures.h"
#include "bench/FrameTiming.h"
#include "engine/core/Clock.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/FakeAudioPlayer.h"
#include "engine/platform/FakeDevice.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/PngPictureCodec.h"
#include "engine/platform/Random.h"
#include "engine/testing/UiDriver.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <SDL.h>

namespace {

using namespace engine;

struct StandIns {
    explicit StandIns(UiTaskQueue& tasks)
        : http(tasks)
        , audio(tasks) {}
    FakeHttpClient http;
    FakeAudioPlayer audio;
    FakeDevice device;
    ManualCalendar calendar{1'767'225'600'000, "Asia/Seoul"};
    SeededRandom random{20261223};
    PngPictureCodec codec;
};

constexpr int WARM_UP_FRAMES = 10;

int fail(const std::string& message) {
    std::fprintf(stderr, "mainmenu bench: %s\n", message.c_str());
    return 1;
}

} // namespace

int main() {
    const char* fromEnvironment = std::getenv("OV_PACKAGE_DIR");
    const std::string install = fromEnvironment ? fromEnvironment : OV_PACKAGE_DIR;
    const DeviceProfile profile{"tall", 1080, 2400};

    app::LocalSaveData::installForTests(std::make_unique<MemoryKeyValueStore>());
    (void)app::LocalSaveData::setSignInState(4);
    (void)app::LocalSaveData::setUsername("학습자");
    (void)app::LocalSaveData::setAvatarTypes({1, 2, 0, 3, 1, 4, 0, 2, -1, -1, 0, -1, 3});

    std::optional<StandIns> services;
    app::OV_Grammar_M* entry = nullptr;
    auto booted = testing::UiDriver::boot(
        [&](Application& application) -> std::unique_ptr<Node> {
            services.emplace(application.tasks());
            app::Services::Platform installed;
            installed.calendar = &services->calendar;
            installed.random = &services->random;
            installed.http = &services->http;
            installed.audio = &services->audio;
            installed.device = &services->device;
            installed.codec = &services->codec;
            installed.installFolder = install;
            app::Services::install(installed);
            auto made =
                std::make_unique<app::OV_Grammar_M>(application, app::OV_Grammar_M::Options{install, {}});
            entry = made.get();
            return made;
        },
        {profile});
    if (!booted)
        return fail(booted.error().message);
    auto& ui = **booted;
    if (auto loaded = ui.pumpUntil([&] { return entry->root().hasLoadedAssets(); }); !loaded)
        return fail(loaded.error().message);
    // Past the intro's second, the avatar's entrance, the landscape's and the first toast.
    ui.advance(6.0);
    if (app::Root::viewControl()->activeScreenId() != app::ViewID::MAIN_VIEW)
        return fail("the main menu did not open (is the package built in " + install + "?)");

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

    booted->reset();
    app::Services::resetForTests();
    app::LocalSaveData::resetForTests();
    return 0;
}
