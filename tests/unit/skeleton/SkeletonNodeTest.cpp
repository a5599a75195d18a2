/*
 * Draws skeleton figures headless and judges them by the pixels read back, by their bounds and by
 * their animation state. SetUp opens the video, then the renderer, then makes the page texture and
 * reads the figure from JSON, each step using the one before. The tests build nodes on the shared
 * data and clock. A capture fills shot and expectPixel reads from it, so a capture has to come
 * before a pixel check. The clock tests need no pixels: time moves there through clock.advance
 * alone.
 */
#include "engine/skeleton/SkeletonNode.h"

#include "engine/core/Video.h"
#include "engine/display/Renderer.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkeletonReader.h"

#include <gtest/gtest.h>

namespace engine::skeleton::testing {
namespace {

using namespace std::chrono_literals;

// The two attachments cover the same 40 x 20 area, once as a region and once as a mesh, so one set
// of expected pixels serves both. The mesh is written with y up: its first vertex (-20, 10)
// carries uv (0, 0), the picture's top-left.
constexpr const char* FIGURE = R"({
  "format": "ov-skeleton-1",
  "bones": [{ "name": "root" }, { "name": "arm", "parent": "root" }],
  "slots": [{ "name": "picture", "bone": "arm", "attachment": "picture" }],
  "skins": { "default": { "picture": {
    "picture": { "path": "quadrants", "width": 40, "height": 20 },
    "mesh": { "type": "mesh", "path": "quadrants",
              "vertices": [-20, 10, 20, 10, 20, -10, -20, -10], "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
              "triangles": [0, 1, 2, 2, 3, 0] } } } },
  "animations": { "spin": { "bones": { "arm": { "rotate": [{ "time": 0, "angle": 0 }, { "time": 1, "angle": 90 }] } } } }
})";

struct Rgb {
    int r, g, b;
};

// A picture 8 wide and 4 tall in four colours, stored on its page turned clockwise as the atlas
// packer stores rotated regions, drawn headless through the GL renderer and read back.
struct SkeletonNodeTest : ::testing::Test {
    static constexpr Rgb TOP_LEFT{255, 0, 0};
    static constexpr Rgb TOP_RIGHT{0, 255, 0};
    static constexpr Rgb BOTTOM_LEFT{0, 0, 255};
    static constexpr Rgb BOTTOM_RIGHT{255, 255, 255};

    std::unique_ptr<Video> video;
    std::unique_ptr<Renderer> renderer;
    TexturePtr page;
    std::shared_ptr<const SkeletonData> data;
    // Nodes refer to this clock and are locals of a test, so they are destroyed before the fixture
    // and its clock.
    SkeletonClock clock;
    Pixels shot;

    void SetUp() override {
        VideoOptions options;
        options.mode = VideoMode::Headless;
        options.profile.width = 100;
        options.profile.height = 100;
        auto opened = Video::open(options);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        video = std::move(opened).value();
        renderer = std::make_unique<Renderer>(video->renderer());

        // The page is 4 wide and 8 tall, the picture's sizes swapped, because the picture is
        // stored on its side.
        Pixels pixels{4, 8, std::vector<std::uint8_t>(4 * 8 * 4)};
        for (int py = 0; py < 4; ++py)
            for (int px = 0; px < 8; ++px) {
                const Rgb c =
                    py < 2 ? (px < 4 ? TOP_LEFT : TOP_RIGHT) : (px < 4 ? BOTTOM_LEFT : BOTTOM_RIGHT);
                // The picture's top-left pixel (0, 0) goes to (3, 0) on the page, the page's
                // top-right, and its bottom-left (0, 3) goes to (0, 0).
                const int sx = 3 - py; // turned clockwise: the picture's top is the page's right
                const int sy = px;
                std::uint8_t* p = &pixels.rgba[static_cast<std::size_t>((sy * 4 + sx) * 4)];
                p[0] = static_cast<std::uint8_t>(c.r);
                p[1] = static_cast<std::uint8_t>(c.g);
                p[2] = static_cast<std::uint8_t>(c.b);
                p[3] = 255;
            }
        auto made = renderer->makeTexture(pixels, 1.0f);
        ASSERT_TRUE(made.ok()) << made.error().message;
        page = *made;
        // The size is given as the picture is shown, 8 x 4, although it fills 4 x 8 pixels of the
        // page; the last flag tells of the turn. Both rectangles are equal, so nothing is trimmed.
        TextureRegion region{page, Rect{0, 0, 8, 4}, Rect{0, 0, 8, 4}, true};
        AtlasAttachmentLoader loader(
            [&](std::string_view path) -> std::optional<AtlasRegion> {
                if (path != "quadrants")
                    return std::nullopt;
                return atlasRegionOf(region);
            },
            YAxis::Down);
        auto read = SkeletonReader(loader).readText(FIGURE, "quadrants");
        ASSERT_TRUE(read.ok()) << read.error().message;
        data = *read;
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the fixture lets go of the texture while its renderer
        // still exists, and of the renderer while the video does. It also runs after a SetUp that
        // failed halfway, where resetting an empty pointer does nothing.
        page.reset();
        renderer.reset();
        video.reset();
    }

    // The node's space from (-50, -50) to (50, 50), one pixel per unit.
    void render(const SkeletonNode& node) {
        // A point (x, y) of the node lands on pixel (x + 50, y + 50), so the node's origin is the
        // middle of the shot.
        auto captured = renderer->capture(node, Rect{-50, -50, 100, 100}, 100, 100);
        ASSERT_TRUE(captured.ok()) << captured.error().message;
        shot = *captured;
    }
    void expectPixel(int x, int y, Rgb want, int alpha = 255) const {
        // Rows are packed without gaps, four bytes a pixel. The tolerance of 8 in 255 leaves room
        // for rounding in blending and filtering.
        const std::uint8_t* p = &shot.rgba[static_cast<std::size_t>((y * shot.width + x) * 4)];
        EXPECT_NEAR(p[0], want.r, 8) << "at " << x << ", " << y;
        EXPECT_NEAR(p[1], want.g, 8) << "at " << x << ", " << y;
        EXPECT_NEAR(p[2], want.b, 8) << "at " << x << ", " << y;
        EXPECT_NEAR(p[3], alpha, 8) << "at " << x << ", " << y;
    }
};

TEST_F(SkeletonNodeTest, RotatedRegionAndMeshDrawUpright) {
    // Both attachments go through the same checks, since the turned page has to be undone
    // separately for a region and for a mesh.
    for (const char* attachment : {"picture", "mesh"}) {
        SCOPED_TRACE(attachment);
        SkeletonNode node(data, clock);
        ASSERT_TRUE(node.skeleton().setAttachment("picture", attachment).ok());
        render(node);
        // The 40 x 20 picture is centred on (50, 50) with its top up.
        expectPixel(40, 45, TOP_LEFT);
        expectPixel(60, 45, TOP_RIGHT);
        expectPixel(40, 55, BOTTOM_LEFT);
        expectPixel(60, 55, BOTTOM_RIGHT);
        // This pixel is 20 above the centre, while the picture reaches only 10, so it must stay
        // fully transparent.
        expectPixel(50, 30, {0, 0, 0}, 0);
    }
}

TEST_F(SkeletonNodeTest, SlotColourTimesTintAndAlpha) {
    SkeletonNode node(data, clock);
    node.skeleton().findSlot("picture")->color = {0.5f, 1, 1, 1};
    node.setTint({1, 0.5f, 1, 1});
    node.setAlpha(0.5f);
    render(node);
    // The pixel lies in the white quarter, so the result is the product of the factors: red 255 x
    // 0.5 from the slot, green 255 x 0.5 from the tint, alpha 255 x 0.5. Blue stays 255, which
    // shows that the captured colours are not multiplied by alpha.
    expectPixel(60, 55, {128, 128, 255}, 128);
}

TEST_F(SkeletonNodeTest, BoundsCoverTheDrawnPicture) {
    SkeletonNode node(data, clock);
    EXPECT_EQ(node.contentBounds(), (Rect{-20, -10, 40, 20}));
    // The bone is changed without a call to updateWorldTransform, so contentBounds has to take in
    // the new pose by itself: -20 + 5 gives -15.
    node.skeleton().findBone("arm")->x = 5;
    EXPECT_EQ(node.contentBounds(), (Rect{-15, -10, 40, 20}));
}

TEST_F(SkeletonNodeTest, OnlyFiguresOnTheClockAdvance) {
    SkeletonNode node(data, clock);
    ASSERT_TRUE(node.animationState().setAnimation("spin", Loop::Yes).ok());
    // The node has not been put on the clock, so this advance must not reach it.
    clock.advance(0.5s);
    EXPECT_EQ(node.animationState().time().count(), 0.0);
    EXPECT_EQ(clock.size(), 0u);

    // Putting a node on the clock twice must register it once; otherwise the next advance would
    // count double and the time would be 1.0.
    node.putOnClock();
    node.putOnClock();
    EXPECT_EQ(clock.size(), 1u);
    clock.advance(0.5s);
    EXPECT_NEAR(node.animationState().time().count(), 0.5, 1e-9);
    // Turned 45 degrees; with y down the picture's right end rises.
    const Rect turned = node.contentBounds();
    // Half of the 1 second turn to 90 degrees is 45 degrees, where a 40 x 20 box is (40 + 20) x
    // 0.707, about 42.4, both wide and high.
    EXPECT_NEAR(turned.width, turned.height, 1e-3f);

    node.takeOffClock();
    clock.advance(0.2s);
    EXPECT_NEAR(node.animationState().time().count(), 0.5, 1e-9);
    EXPECT_FALSE(node.isOnClock());
}

TEST_F(SkeletonNodeTest, CompletionCanStopTheFigureOrDestroyIt) {
    // Play twice, then hold the last frame off the clock.
    SkeletonNode node(data, clock);
    ASSERT_TRUE(node.animationState().setAnimation("spin", Loop::Yes).ok());
    // The first completion is let through so that the loop starts again; the second one freezes
    // the pose and takes the node off the clock from inside the clock's own pass.
    node.animationState().onComplete = [&](const Animation&, int plays) {
        if (plays < 2)
            return;
        node.animationState().holdLastFrame();
        node.takeOffClock();
    };
    node.putOnClock();
    // Three seconds in all, well past the second completion at about 2 seconds, so the remaining
    // steps would show a figure that had not stopped.
    for (int i = 0; i < 30; ++i)
        clock.advance(0.1s);
    EXPECT_FALSE(node.isOnClock());
    EXPECT_EQ(node.animationState().plays(), 2);
    EXPECT_FLOAT_EQ(node.skeleton().findBone("arm")->rotation, 90.0f);

    auto doomed = std::make_unique<SkeletonNode>(data, clock);
    ASSERT_TRUE(doomed->animationState().setAnimation("spin", Loop::No).ok());
    doomed->animationState().onComplete = [&](const Animation&, int) {
        // This destroys the node, its animation state and the very callback that is running, so
        // nothing may follow it here, and the code that called it must not touch the node
        // afterwards.
        doomed.reset();
    };
    doomed->putOnClock();
    clock.advance(2s);
    // The node must be gone from the clock as well, or the next pass would call a destroyed
    // client.
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(clock.size(), 0u);
}

// Five half-transparent squares, each overlapping some of the others, in colours that show a
// wrong order.
constexpr const char* STACK = R"({
  "format": "ov-skeleton-1",
  "bones": [{ "name": "root" }],
  "slots": [
    { "name": "s0", "bone": "root", "attachment": "p", "color": [1, 0, 0, 1] },
    { "name": "s1", "bone": "root", "attachment": "p", "color": [0, 1, 0, 0.5] },
    { "name": "s2", "bone": "root", "attachment": "p", "color": [0, 0, 1, 0.5] },
    { "name": "s3", "bone": "root", "attachment": "p", "color": [1, 1, 1, 0.5] },
    { "name": "s4", "bone": "root", "attachment": "p", "color": [1, 1, 0, 0.5] }
  ],
  "skins": { "default": {
    "s0": { "p": { "path": "p0", "width": 30, "height": 30 } },
    "s1": { "p": { "path": "p1", "x": -10, "y": 10, "width": 20, "height": 20 } },
    "s2": { "p": { "path": "p2", "x": 12, "y": -12, "width": 20, "height": 20 } },
    "s3": { "p": { "path": "p3", "x": 14, "y": -14, "width": 10, "height": 10 } },
    "s4": { "p": { "path": "p4", "x": -12, "y": 12, "width": 6, "height": 6 } }
  } }
})";

TEST_F(SkeletonNodeTest, BatchingAcrossPagesDrawsTheSamePixels) {
    // The same white pictures on one page, then alternating between two: the second figure is
    // drawn in fewer batches than its page changes, and must look exactly like the first.
    Pixels white{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 255)};
    auto pageA = renderer->makeTexture(white, 1.0f);
    auto pageB = renderer->makeTexture(white, 1.0f);
    ASSERT_TRUE(pageA && pageB);
    auto figureOn = [&](bool alternate) {
        AtlasAttachmentLoader loader(
            [&](std::string_view path) -> std::optional<AtlasRegion> {
                const bool onB = alternate && (path == "p1" || path == "p3");
                // The region lies 8 pixels inside a 32 x 32 page that is white throughout, so
                // filtering at its edges reads white on either page and cannot cause a difference.
                return atlasRegionOf(TextureRegion{onB ? *pageB : *pageA, {8, 8, 8, 8}, {0, 0, 8, 8}, false});
            },
            YAxis::Down);
        auto read = SkeletonReader(loader).readText(STACK, "stack");
        EXPECT_TRUE(read.ok()) << read.error().message;
        return read.ok() ? *read : nullptr;
    };
    SkeletonNode onePage(figureOn(false), clock);
    SkeletonNode twoPages(figureOn(true), clock);
    SkeletonGeometry geometry;
    geometry.build(twoPages.skeleton());
    // s2 can move ahead of s1 to join s0 because the two do not overlap, and s3 then joins s1. s4
    // shares a page with s0 but lies over s1, so it has to start a third batch.
    EXPECT_EQ(geometry.batches().size(), 3u); // s0 s2 | s1 s3 | s4, not five

    render(onePage);
    // Copied before the next render overwrites shot.
    const Pixels want = shot;
    render(twoPages);
    ASSERT_EQ(shot.rgba.size(), want.rgba.size());
    int differing = 0;
    // Compares single channel bytes, and a difference of 1 is passed as rounding.
    for (std::size_t i = 0; i < want.rgba.size(); ++i)
        differing += std::abs(shot.rgba[i] - want.rgba[i]) > 1;
    EXPECT_EQ(differing, 0);
    // Half blue over red gives (0.5, 0, 0.5), and half white over that gives (0.75, 0.5, 0.75).
    expectPixel(63, 63, {191, 128, 191}); // white over blue over red: the order held
}

TEST_F(SkeletonNodeTest, ReusedVerticesFollowMovesTintsAndPoses) {
    SkeletonNode node(data, clock);
    Node holder;
    // The parent is captured instead of the figure, so the child's own position counts in the
    // picture. The same child is drawn each time, which gives it the chance to reuse its vertices.
    auto& placed = holder.emplaceChild<SkeletonNode>(data, clock);
    auto capture = [&] {
        auto pixels = renderer->capture(holder, Rect{-50, -50, 100, 100}, 100, 100);
        ASSERT_TRUE(pixels.ok());
        shot = *pixels;
    };
    capture();
    expectPixel(40, 45, TOP_LEFT);
    placed.setX(-20); // the node moved: the kept vertices must not be drawn where they were
    capture();
    // The picture now covers pixels 10 to 50 across, so pixel 40 has passed from its left half to
    // its right half.
    expectPixel(40, 45, TOP_RIGHT);
    placed.setTint({0, 0, 0, 1});
    capture();
    expectPixel(40, 45, {0, 0, 0});
    placed.setTint({1, 1, 1, 1});
    // Moving the bone by 20 cancels the node's -20, so the top-left colour returns. The tint went
    // back to white first, or the pixel would stay black.
    placed.skeleton().findBone("arm")->x = 20; // posed anew
    capture();
    expectPixel(40, 45, TOP_LEFT);
}

} // namespace
} // namespace engine::skeleton::testing
