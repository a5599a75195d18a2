// Frame cost of skeletal figures: ten figures of 150 slots, each frame advanced, posed and
// turned into triangles, then (with the display framework) drawn headless through GL.
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkeletonReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#ifdef OV_BENCH_DRAW
#include "engine/core/Video.h"
#include "engine/display/Renderer.h"
#include "engine/skeleton/SkeletonNode.h"

#include <SDL.h>
#endif

namespace {

using namespace engine::skeleton;
using nlohmann::json;
using BenchClock = std::chrono::steady_clock;

// Builds one figure as JSON, reads it through an atlas loader, and times whole frames over ten
// instances of it, reporting the median. The first part needs no graphics: each frame advances the
// animation, applies it to the skeleton, computes world transforms and builds triangles, in that
// order, as each step uses the result of the one before. With OV_BENCH_DRAW the same JSON is read
// again against a real texture, and a tree of nodes driven by one clock is drawn, with an empty
// frame as baseline.
constexpr int FIGURES = 10;
constexpr int BONES = 50;
constexpr int SLOTS = 150;
// 600 frames of 1/60 s are 10 seconds of animation, five rounds of the 2-second idle.
constexpr int FRAMES = 600;
constexpr double FRAME_SECONDS = 1.0 / 60.0;

// A figure like the avatar: a tree of bones, 150 slots (one in five a mesh), two outfits over a
// default skin, and an idle animation that turns every bone on bezier curves and tints slots.
json makeFigure() {
    json bones = json::array({{{"name", "b0"}}});
    // Up to three children per bone: b1 to b3 hang on b0, b4 on b1, b49 on b16. The parent's
    // number is always the lower one, so parents stand before their children in the array.
    for (int i = 1; i < BONES; ++i)
        bones.push_back({{"name", "b" + std::to_string(i)},
                         {"parent", "b" + std::to_string((i - 1) / 3)},
                         {"x", 20},
                         {"rotation", (i * 37) % 360}});
    json slots = json::array();
    json defaults = json::object();
    json outfit = json::object();
    for (int i = 0; i < SLOTS; ++i) {
        const std::string name = "s" + std::to_string(i);
        slots.push_back({{"name", name}, {"bone", "b" + std::to_string(i % BONES)}, {"attachment", "a"}});
        // Eight outline points and six triangles, four for the corners and two for the square
        // between them. vertices and uvs must hold the same number of pairs, and each triangle
        // index must stay below it.
        if (i % 5 == 0)
            defaults[name]["a"] = {
                {"type", "mesh"},
                {"path", "mesh"},
                {"vertices", {-10, -10, 0, -12, 10, -10, 12, 0, 10, 10, 0, 12, -10, 10, -12, 0}},
                {"uvs", {0, 1, 0.5, 1, 1, 1, 1, 0.5, 1, 0, 0.5, 0, 0, 0, 0, 0.5}},
                {"triangles", {0, 1, 7, 1, 2, 3, 3, 4, 5, 5, 6, 7, 1, 3, 5, 1, 5, 7}}};
        else
            defaults[name]["a"] = {{"path", "region"}, {"width", 24}, {"height", 16}, {"rotation", i}};
        // Fifty slots get an outfit piece, the others keep the default one. Ten of the fifty (s0,
        // s15, up to s135) are meshes by default, so a dressed figure shows 20 meshes and 130
        // regions.
        if (i % 3 == 0)
            outfit[name]["a"] = {{"path", "region"}, {"width", 26}, {"height", 18}};
    }
    json idle;
    idle["duration"] = 2;
    // The angle is back at 0 on the last key, so the loop turns over without a jump.
    for (int i = 0; i < BONES; ++i)
        idle["bones"]["b" + std::to_string(i)]["rotate"] = {
            {{"time", 0}, {"angle", 0}, {"curve", {0.25, 0, 0.75, 1}}},
            {{"time", 1}, {"angle", 10}, {"curve", {0.25, 0, 0.75, 1}}},
            {{"time", 2}, {"angle", 0}}};
    for (int i = 0; i < SLOTS; i += 10)
        idle["slots"]["s" + std::to_string(i)]["color"] = {{{"time", 0}, {"color", {1, 1, 1, 1}}},
                                                           {{"time", 2}, {"color", {1, 0.5, 0.5, 1}}}};
    return {{"format", "ov-skeleton-1"},
            {"bones", bones},
            {"slots", slots},
            {"skins", {{"default", defaults}, {"cloth_a", outfit}, {"cloth_b", outfit}}},
            {"animations", {{"idle", idle}}}};
}

// The region keeps the bare handle, so the page's owner must keep it alive while the region is in
// use. At 48 pixels wide, the regions at x 0 and 100 do not overlap.
AtlasRegion regionOn(TextureHandle page, float x, float y, bool rotated) {
    AtlasRegion r;
    r.page = page;
    r.pageWidth = 256;
    r.pageHeight = 256;
    r.x = x;
    r.y = y;
    r.width = 48;
    r.height = 32;
    r.rotated = rotated;
    return r;
}

void print(const char* name, double value, const char* unit) {
    std::printf("%s: %.1f %s\n", name, value, unit);
}

// Returns the middle sample, which a few slow frames, such as the first ones, hardly move; with
// 600 samples it is sorted entry 300.
template <typename F>
double microsecondsPerFrame(F&& frame) {
    std::vector<double> samples;
    samples.reserve(FRAMES);
    for (int i = 0; i < FRAMES; ++i) {
        const auto start = BenchClock::now();
        frame();
        samples.push_back(std::chrono::duration<double, std::micro>(BenchClock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main() {
    const json figure = makeFigure();
    int fakePage = 0;
    AtlasAttachmentLoader loader(
        [&](std::string_view path) -> std::optional<AtlasRegion> {
            return regionOn(&fakePage, path == "mesh" ? 100 : 0, 0, path == "mesh");
        },
        YAxis::Down);

    const auto readStart = BenchClock::now();
    auto data = SkeletonReader(loader).read(figure, "bench");
    const double readMs = std::chrono::duration<double, std::milli>(BenchClock::now() - readStart).count();
    if (!data) {
        std::fprintf(stderr, "%s\n", data.error().message.c_str());
        return 1;
    }
    print("skeleton_read_150_slots", readMs, "ms");

    struct Figure {
        explicit Figure(const std::shared_ptr<const SkeletonData>& d)
            : skeleton(d)
            , state(d) {}
        Skeleton skeleton;
        AnimationState state;
        SkeletonGeometry geometry;
    };
    std::vector<std::unique_ptr<Figure>> figures;
    for (int i = 0; i < FIGURES; ++i) {
        auto f = std::make_unique<Figure>(*data);
        (void)f->skeleton.setSkin(i % 2 ? "cloth_a" : "cloth_b");
        (void)f->state.setAnimation("idle", Loop::Yes);
        // Starts the figures 0 to 0.9 s into the idle, so that they do not all hold the same pose.
        f->state.update(engine::Seconds{i * 0.1});
        figures.push_back(std::move(f));
    }
    std::size_t vertices = 0;
    const double update = microsecondsPerFrame([&] {
        // Reset in each frame, so the printed count is one frame's total for ten figures, not a
        // sum over 600 frames.
        vertices = 0;
        for (auto& f : figures) {
            f->state.update(engine::Seconds{FRAME_SECONDS});
            f->state.apply(f->skeleton);
            f->skeleton.updateWorldTransform();
            f->geometry.build(f->skeleton);
            vertices += f->geometry.vertices().size();
        }
    });
    print("skeleton_update_and_triangles_10x150_slots", update, "us/frame");
    print("skeleton_vertices_10x150_slots", static_cast<double>(vertices), "vertices");

#ifdef OV_BENCH_DRAW
    engine::VideoOptions options;
    options.mode = engine::VideoMode::Headless;
    auto video = engine::Video::open(options);
    if (!video) {
        std::fprintf(stderr, "headless video: %s\n", video.error().message.c_str());
        // The figures above are already printed, so a machine without headless video still ends
        // with success.
        return 0;
    }
    engine::Renderer renderer((*video)->renderer());
    // The size must match pageWidth and pageHeight in regionOn.
    engine::Pixels white{256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 255)};
    auto page = renderer.makeTexture(white, 2.0f);
    if (!page) {
        std::fprintf(stderr, "%s\n", page.error().message.c_str());
        return 1;
    }
    // The regions of the first loader point at fakePage, which is no texture, so the figure is
    // read again with regions on the real page.
    AtlasAttachmentLoader pageLoader(
        [&](std::string_view path) -> std::optional<AtlasRegion> {
            return regionOn(page->get(), path == "mesh" ? 100 : 0, 0, path == "mesh");
        },
        YAxis::Down);
    auto drawn = SkeletonReader(pageLoader).read(figure, "bench");
    // Declared before root, so it is destroyed after the nodes that run on it.
    SkeletonClock clock;
    engine::Node root;
    for (int i = 0; i < FIGURES; ++i) {
        auto& node = root.emplaceChild<SkeletonNode>(*drawn, clock);
        node.setPosition(100.0f + 50.0f * i, 400.0f + 40.0f * i);
        (void)node.skeleton().setSkin(i % 2 ? "cloth_a" : "cloth_b");
        (void)node.animationState().setAnimation("idle", Loop::Yes);
        node.putOnClock();
    }
    SDL_Renderer* sdl = (*video)->renderer();
    const engine::Rect target{0, 0, static_cast<float>((*video)->screenWidth()),
                              static_cast<float>((*video)->screenHeight())};
    // Reading one pixel back waits for the GPU, so the figure includes the drawing itself.
    std::uint32_t probe = 0;
    const SDL_Rect one{0, 0, 1, 1};
    // Both variants clear and read back, so their difference is the cost of the figures; the
    // printed draw figure still includes the baseline.
    auto frame = [&](bool withFigures) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        if (withFigures) {
            clock.advance(engine::Seconds{FRAME_SECONDS});
            engine::RenderContext context(sdl, target);
            engine::FrameStats stats;
            renderer.drawTree(root, context, engine::Affine{}, engine::Color{}, stats);
        }
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &probe, 4);
    };
    const double baseline = microsecondsPerFrame([&] { frame(false); });
    const double withFigures = microsecondsPerFrame([&] { frame(true); });
    std::printf("skeleton_renderer: %s\n", (*video)->rendererName().c_str());
    print("skeleton_empty_frame_baseline", baseline, "us/frame");
    print("skeleton_update_and_draw_10x150_slots", withFigures, "us/frame");
#endif
    return 0;
}
