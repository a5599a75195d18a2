// Frame cost of a synthetic scene (400 images, 40 wrapped labels, 3 clipped scroll areas) at
// 1080x2400 headless on the GL path, against one full-screen textured blit in the same run.
#include "bench/FrameTiming.h"
#include "engine/core/Clock.h"
#include "engine/core/Video.h"
#include "engine/display/Image.h"
#include "engine/display/Renderer.h"
#include "engine/display/Stage.h"
#include "engine/display/TextLabel.h"

#include <cstdio>
#include <random>

#include <SDL.h>

namespace {

using namespace engine;

// Fills a picture with noise from a fixed seed, so the same size and seed give the same bytes on
// each run. The width is widened to size_t before multiplying, so the byte count is not computed
// in int.
Pixels picture(int w, int h, std::uint32_t seed) {
    Pixels p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = static_cast<std::uint8_t>(random());
        p.rgba[i + 1] = static_cast<std::uint8_t>(random());
        p.rgba[i + 2] = static_cast<std::uint8_t>(random());
        // i / 4 is the pixel's index: pixels 0, 7, 14 and so on are half transparent, the rest
        // opaque, so drawing the picture has real blending to do.
        p.rgba[i + 3] = (i / 4) % 7 == 0 ? 128 : 255;
    }
    return p;
}

constexpr int WARM_UP_FRAMES = 5;

} // namespace

int main() {
    DeviceProfile profile{"tall", 1080, 2400};
    // Declared ahead of the renderer, the stage and the textures, so it is destroyed after them;
    // they work with the SDL renderer taken from it.
    auto video = Video::open({profile, VideoMode::Headless});
    if (!video) {
        std::fprintf(stderr, "display bench: %s\n", video.error().message.c_str());
        return 1;
    }
    SDL_Renderer* sdl = (*video)->renderer();
    Renderer renderer(sdl);
    StageLayout layout = fitStage(profile.width, profile.height);
    Stage stage(static_cast<float>(layout.width), static_cast<float>(layout.exactHeight));

    // An atlas-like page shared by the images, as on real screens.
    auto page = renderer.makeTexture(picture(512, 512, 1), 2.0f);
    // The fixed seed repeats the scene from run to run. Positions and angles draw from this one
    // generator, so changing which images rotate also moves the images after them.
    std::mt19937 random(42);
    std::uniform_real_distribution<float> x(0, 600), y(0, 1240), angle(0, 360);
    for (int i = 0; i < 400; ++i) {
        // Walks an 8 by 8 grid of 64-wide cells, column first, and starts over after 64 images: i
        // = 75 gives column 3, row 9 % 8 = 1, so the cell at (192, 64).
        TextureRegion region{*page,
                             {static_cast<float>((i % 8) * 64), static_cast<float>((i / 8 % 8) * 64), 64, 64},
                             {0, 0, 64, 64},
                             false};
        auto& image = stage.emplaceChild<Image>(region);
        image.setPosition(x(random), y(random));
        if (i % 4 == 0)
            image.setRotation(angle(random));
        if (i % 5 == 0)
            image.setTint(Color::fromRgb(0xFFB135));
    }
    for (int area = 0; area < 3; ++area) {
        auto& scroller = stage.emplaceChild<Node>();
        scroller.setPosition(20, 100 + area * 400.0f);
        scroller.setClipRect(Rect{0, 0, 600, 360});
        auto& content = scroller.emplaceChild<Node>();
        // Shifted up as if scrolled: the first label starts above the clip's top edge, and those
        // from i = 6 on (6 * 90 - 120 = 420) start below its 360 height.
        content.setY(-120);
        for (int i = 0; i < (area == 0 ? 14 : 13); ++i) { // 40 labels in all
            auto& label = content.emplaceChild<TextLabel>(
                "<b>" + std::to_string(area * 14 + i) +
                    ".</b> 오늘은 날씨가 맑아서 친구와 함께 <font color='#00A8B3'>한강 "
                    "공원</font>에 가기로 했어요. We met at the station.",
                TextFormat{});
            label.setWidth(560.0f);
            label.setWordWrap(WordWrap::Yes);
            label.setY(i * 90.0f);
        }
    }
    int labels = 0;
    // Only the scroll areas were given a clip rectangle, which tells them from the images; their
    // first child is the content node holding the labels.
    for (const auto& child : stage.children())
        if (child->clipRect())
            labels += static_cast<int>(child->childAt(0).numChildren());

    auto blitTexture = renderer.makeTexture(picture(profile.width, profile.height, 2), 1.0f);
    RealClock clock;
    double blit = bench::millisecondsPerBlit(clock, WARM_UP_FRAMES, 60, sdl, (*blitTexture)->sdl());
    FrameStats stats;
    // finish() belongs inside the timed work, so that the drawing itself is counted and not just
    // the issuing of its commands. stats keeps the last frame's counts.
    double scene = bench::millisecondsPerFrame(clock, WARM_UP_FRAMES, 60, [&] {
        stats = renderer.renderStage(stage, layout);
        bench::finish(sdl);
    });
    // A label's first draw: layout, rasterising at device pixels and the texture upload (what a
    // list pays for each new row).
    int fresh = 0;
    // The counter gives each label a text not drawn before, and the holder dies with its label
    // after each pass, so no pass can reuse an earlier one's result.
    double firstDraw = bench::millisecondsPerFrame(clock, WARM_UP_FRAMES, 40, [&] {
        Node holder;
        auto& label = holder.emplaceChild<TextLabel>(
            "새 줄 " + std::to_string(fresh++) + ": 오늘은 날씨가 맑아서 친구와 함께 공원에 가기로 했어요.",
            TextFormat{});
        label.setWidth(560.0f);
        label.setWordWrap(WordWrap::Yes);
        (void)renderer.capture(holder, {0, 0, 16, 16}, 27, 27); // at the phone's 1.6875 px per unit
    });
    std::printf("display_renderer: %s\n", (*video)->rendererName().c_str());
    std::printf("display_scene_nodes: %d nodes (%d labels)\n", stats.nodes, labels);
    std::printf("display_fullscreen_blit: %.2f ms\n", blit);
    std::printf("display_synthetic_frame: %.2f ms\n", scene);
    std::printf("display_synthetic_frame_ratio: %.2f x blit\n", scene / blit);
    std::printf("display_label_first_draw: %.2f ms\n", firstDraw);
    return 0;
}
