// Frame cost of the animated figures on the real package, headless on the GL path at 1080x2400:
// the learner's avatar and a conversation partner as a conversation page shows them, and the quiz
// game's seated figure, each frame advanced and drawn, against one full-screen textured blit.
// What the figures add to a frame is compared with what the blit adds (both over a frame that
// only clears and waits for the GPU); rounds alternate the three frames and each figure is the
// median of the rounds.
#include "bench/Figures.h"
#include "bench/FrameTiming.h"
#include "bench/PackageDir.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Clock.h"
#include "engine/core/Video.h"
#include "engine/display/PngFile.h"
#include "engine/display/RenderContext.h"
#include "engine/display/Renderer.h"
#include "engine/skeleton/SkeletonClock.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonReader.h"
#include "src/component/AvatarContainer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <SDL.h>

namespace {

using namespace engine;
using skeleton::SkeletonNode;

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 2400;
constexpr int ROUNDS = 7;
constexpr int WARM_UP_FRAMES = 10;
constexpr int FRAMES = 60;

int fail(const std::string& message) {
    std::fprintf(stderr, "figures bench: %s\n", message.c_str());
    return 1;
}

double residentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

Result<std::shared_ptr<const skeleton::SkeletonData>>
readFigure(const AssetStore& store, const app::AvatarContainer& avatar, const std::string& name) {
    const auto* json = store.json(name);
    if (!json)
        return Error{name + " is not in the package"};
    return avatar.skeletonJson()->read(*json, name);
}

} // namespace

int main(int argc, char** argv) {
    // --shot FILE: also writes one frame of the figures, to see what is measured.
    const std::string shot = argc == 3 && std::string(argv[1]) == "--shot" ? argv[2] : "";
    const std::string install = bench::packageDir();
    auto video = Video::open({{"tall", WIDTH, HEIGHT}, VideoMode::Headless});
    if (!video)
        return fail(video.error().message);
    SDL_Renderer* sdl = (*video)->renderer();
    Renderer renderer(sdl);
    UiTaskQueue tasks;
    AssetStore store(renderer, tasks, install);
    for (const char* folder : {"atlas", "json", "games"})
        store.enqueueFolder(folder);
    bool loaded = false;
    store.loadQueue(nullptr, [&](const std::vector<std::string>&) { loaded = true; });
    while (!loaded) {
        tasks.drain();
        std::this_thread::yield();
    }

    skeleton::SkeletonClock clock;
    Node root;
    root.setScale(static_cast<float>(WIDTH) / 640.0f); // the 640-unit stage on the device
    auto& avatar = root.emplaceChild<app::AvatarContainer>(store, clock);
    if (auto built = avatar.init(app::AvatarCode{1, 2, 0, 3, 1, 4, 0, 2, -1, -1, 0, -1, 3}); !built)
        return fail(built.error().message);
    avatar.setPosition(190, 1000);
    if (auto started = avatar.startAnimation("normal", -1); !started)
        return fail(started.error().message);

    auto partnerData = readFigure(store, avatar, "conversationC");
    auto gameData = readFigure(store, avatar, "gameSpine");
    if (!partnerData)
        return fail(partnerData.error().message);
    if (!gameData)
        return fail(gameData.error().message);
    auto& partner = root.emplaceChild<SkeletonNode>(*partnerData, clock);
    partner.setPosition(450, 1000);
    partner.setScale(app::AvatarContainer::SCALE);
    (void)partner.skeleton().setSkin("cloth_MshopAssistant");
    partner.skeleton().setSlotsToSetupPose();
    (void)partner.animationState().setAnimation("normal", skeleton::Loop::Yes);
    partner.putOnClock();
    auto& seated = root.emplaceChild<SkeletonNode>(*gameData, clock);
    seated.setPosition(320, 520);
    (void)seated.skeleton().setSkin("cloth_Wgame");
    (void)avatar.setGameAvatarHead(seated.skeleton());
    seated.skeleton().setSlotsToSetupPose();
    (void)seated.animationState().setAnimation("grade1", skeleton::Loop::Yes);
    seated.putOnClock();

    auto blitTexture = renderer.makeTexture(bench::noisePicture(WIDTH, HEIGHT), 1.0f);
    if (!blitTexture)
        return fail(blitTexture.error().message);
    const Rect target{0, 0, static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
    FrameStats stats;
    auto figuresFrame = [&] {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        clock.advance(Seconds{1.0 / 60.0});
        RenderContext context(sdl, target);
        context.setRenderer(&renderer);
        stats = {};
        renderer.drawTree(root, context, root.localTransform(), Color{}, stats);
        stats.drawCalls += context.drawCalls();
        bench::finish(sdl);
    };

    if (!shot.empty()) {
        auto pixels = renderer.capture(root, {0, 0, 640, HEIGHT * 640.0f / WIDTH}, WIDTH, HEIGHT);
        if (!pixels || !writePng(*pixels, shot))
            return fail("cannot write " + shot);
    }

    auto emptyFrame = [&] {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        bench::finish(sdl);
    };

    RealClock wall;
    bench::Paired added; // what the figures and what the blit add to a frame that only clears
    std::vector<double> whole;
    for (int round = 0; round < ROUNDS; ++round) {
        double empty = bench::millisecondsPerFrame(wall, WARM_UP_FRAMES, FRAMES, emptyFrame);
        double blit = bench::millisecondsPerBlit(wall, WARM_UP_FRAMES, FRAMES, sdl, (*blitTexture)->sdl());
        double frame = bench::millisecondsPerFrame(wall, WARM_UP_FRAMES, FRAMES, figuresFrame);
        added.values.push_back(frame - empty);
        added.references.push_back(blit - empty);
        whole.push_back(frame / blit);
    }
    added.value = bench::median(added.values);
    added.reference = bench::median(added.references);

    // Frames presented as a loop that never reads back does: the driver must not queue them.
    const double before = residentMiB();
    for (int i = 0; i < 300; ++i) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, (*blitTexture)->sdl(), nullptr, nullptr);
        clock.advance(Seconds{1.0 / 60.0});
        RenderContext context(sdl, target);
        context.setRenderer(&renderer);
        FrameStats ignored;
        renderer.drawTree(root, context, root.localTransform(), Color{}, ignored);
        (*video)->present();
    }
    const double growth = residentMiB() - before;

    std::printf("figures_renderer: %s\n", (*video)->rendererName().c_str());
    std::printf("figures_draw_calls: %d draw calls, %d nodes\n", stats.drawCalls, stats.nodes);
    std::printf("figures_whole_frame_ratio: %.2f x a blit frame (both with the clear and the wait)\n",
                bench::median(whole));
    std::printf("figures_memory_growth_300_presented_frames: %.1f MiB\n", growth);
    bench::printFigure("two conversation figures and the game's seated figure drawn", added, "ms",
                       "a full-screen blit", "at most 0.5 x");
    return 0;
}
