#include "engine/skeleton/SkeletonNode.h"

#include "engine/core/Video.h"
#include "engine/display/Renderer.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonReader.h"

#include <gtest/gtest.h>

namespace engine::skeleton::testing {
namespace {

using namespace std::chrono_literals;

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

        Pixels pixels{4, 8, std::vector<std::uint8_t>(4 * 8 * 4)};
        for (int py = 0; py < 4; ++py)
            for (int px = 0; px < 8; ++px) {
                const Rgb c =
                    py < 2 ? (px < 4 ? TOP_LEFT : TOP_RIGHT) : (px < 4 ? BOTTOM_LEFT : BOTTOM_RIGHT);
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
        page.reset();
        renderer.reset();
        video.reset();
    }

    // The node's space from (-50, -50) to (50, 50), one pixel per unit.
    void render(const SkeletonNode& node) {
        auto captured = renderer->capture(node, Rect{-50, -50, 100, 100}, 100, 100);
        ASSERT_TRUE(captured.ok()) << captured.error().message;
        shot = *captured;
    }
    void expectPixel(int x, int y, Rgb want, int alpha = 255) const {
        const std::uint8_t* p = &shot.rgba[static_cast<std::size_t>((y * shot.width + x) * 4)];
        EXPECT_NEAR(p[0], want.r, 8) << "at " << x << ", " << y;
        EXPECT_NEAR(p[1], want.g, 8) << "at " << x << ", " << y;
        EXPECT_NEAR(p[2], want.b, 8) << "at " << x << ", " << y;
        EXPECT_NEAR(p[3], alpha, 8) << "at " << x << ", " << y;
    }
};

TEST_F(SkeletonNodeTest, RotatedRegionAndMeshDrawUpright) {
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
        expectPixel(50, 30, {0, 0, 0}, 0);
    }
}

TEST_F(SkeletonNodeTest, SlotColourTimesTintAndAlpha) {
    SkeletonNode node(data, clock);
    node.skeleton().findSlot("picture")->color = {0.5f, 1, 1, 1};
    node.setTint({1, 0.5f, 1, 1});
    node.setAlpha(0.5f);
    render(node);
    expectPixel(60, 55, {128, 128, 255}, 128);
}

TEST_F(SkeletonNodeTest, BoundsCoverTheDrawnPicture) {
    SkeletonNode node(data, clock);
    EXPECT_EQ(node.contentBounds(), (Rect{-20, -10, 40, 20}));
    node.skeleton().findBone("arm")->x = 5;
    EXPECT_EQ(node.contentBounds(), (Rect{-15, -10, 40, 20}));
}

TEST_F(SkeletonNodeTest, OnlyFiguresOnTheClockAdvance) {
    SkeletonNode node(data, clock);
    ASSERT_TRUE(node.animationState().setAnimation("spin", Loop::Yes).ok());
    clock.advance(0.5s);
    EXPECT_EQ(node.animationState().time().count(), 0.0);
    EXPECT_EQ(clock.size(), 0u);

    node.putOnClock();
    node.putOnClock();
    EXPECT_EQ(clock.size(), 1u);
    clock.advance(0.5s);
    EXPECT_NEAR(node.animationState().time().count(), 0.5, 1e-9);
    // Turned 45 degrees; with y down the picture's right end rises.
    const Rect turned = node.contentBounds();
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
    node.animationState().onComplete = [&](const Animation&, int plays) {
        if (plays < 2)
            return;
        node.animationState().holdLastFrame();
        node.takeOffClock();
    };
    node.putOnClock();
    for (int i = 0; i < 30; ++i)
        clock.advance(0.1s);
    EXPECT_FALSE(node.isOnClock());
    EXPECT_EQ(node.animationState().plays(), 2);
    EXPECT_FLOAT_EQ(node.skeleton().findBone("arm")->rotation, 90.0f);

    auto doomed = std::make_unique<SkeletonNode>(data, clock);
    ASSERT_TRUE(doomed->animationState().setAnimation("spin", Loop::No).ok());
    doomed->animationState().onComplete = [&](const Animation&, int) {
        doomed.reset();
    };
    doomed->putOnClock();
    clock.advance(2s);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(clock.size(), 0u);
}

} // namespace
} // namespace engine::skeleton::testing
