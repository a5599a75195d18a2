#include "engine/core/Video.h"
#include "engine/display/Image.h"
#include "engine/display/PngFile.h"
#include "engine/display/Renderer.h"
#include "engine/display/Stage.h"
#include "engine/display/TextLabel.h"

#include <functional>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Headless GL, as in the application's screenshots.
struct RenderTest : ::testing::Test {
    void SetUp() override {
        auto opened = Video::open({{"test", 64, 64}, VideoMode::Headless});
        ASSERT_TRUE(opened) << opened.error().message;
        video = std::move(*opened);
        renderer = std::make_unique<Renderer>(video->renderer());
    }

    static Pixels solid(int w, int h, std::array<std::uint8_t, 4> c) {
        Pixels p{w, h, {}};
        for (int i = 0; i < w * h; ++i)
            p.rgba.insert(p.rgba.end(), c.begin(), c.end());
        return p;
    }
    static std::array<int, 4> at(const Pixels& p, int x, int y) {
        const std::uint8_t* d = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
        return {d[0], d[1], d[2], d[3]};
    }
    TexturePtr texture(const Pixels& p, float scale = 1.0f) {
        auto t = renderer->makeTexture(p, scale);
        EXPECT_TRUE(t);
        return t ? *t : nullptr;
    }

    std::unique_ptr<Video> video;
    std::unique_ptr<Renderer> renderer;
};

void expectColor(std::array<int, 4> got, std::array<int, 4> want, int tolerance = 3) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
}

TEST_F(RenderTest, HeadlessRunsOnTheGlRenderer) {
    // The software renderer is only a fallback: tests and screenshots use the device's GL path.
    EXPECT_EQ(video->rendererName(), "opengles2")
        << "is Mesa's EGL (libegl-mesa0, libgl1-mesa-dri) installed?";
}

TEST_F(RenderTest, CaptureKeepsTransparencyAndSurvivesAPngRoundTrip) {
    Node scene;
    scene.emplaceChild<Quad>(8.0f, 16.0f, Color{1, 0, 0, 1});
    auto& half = scene.emplaceChild<Quad>(8.0f, 16.0f, Color{0, 0, 1, 0.5f});
    half.setX(8);
    auto pixels = renderer->capture(scene, {0, 0, 32, 16}, 32, 16);
    ASSERT_TRUE(pixels) << pixels.error().message;
    expectColor(at(*pixels, 2, 2), {255, 0, 0, 255});
    expectColor(at(*pixels, 12, 2), {0, 0, 255, 128}); // straight alpha, not darkened
    expectColor(at(*pixels, 24, 2), {0, 0, 0, 0});

    auto png = encodePng(*pixels);
    ASSERT_TRUE(png);
    auto decoded = decodePng(*png, "capture");
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->width, 32);
    EXPECT_EQ(decoded->height, 16);
    EXPECT_EQ(decoded->rgba, pixels->rgba);
    EXPECT_FALSE(decodePng(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}, "junk.png"));
}

TEST_F(RenderTest, ImageShowsAtLogicalSizeTintedGreyOrMasked) {
    auto red = texture(solid(16, 16, {255, 0, 0, 255}), 2.0f);
    Node scene;
    auto& image = scene.emplaceChild<Image>(red);
    EXPECT_FLOAT_EQ(image.width(), 8.0f); // art is drawn at 2x
    auto& tinted = scene.emplaceChild<Image>(red);
    tinted.setX(8);
    tinted.setTint(Color{1, 1, 1, 1} * Color{0.5f, 1, 1, 1});
    auto& grey = scene.emplaceChild<Image>(red);
    grey.setX(16);
    grey.setDesaturated(true);
    auto& round = scene.emplaceChild<Image>(red);
    round.setX(24);
    round.setCircleMask(true);
    auto pixels = renderer->capture(scene, {0, 0, 32, 8}, 32, 8);
    ASSERT_TRUE(pixels);
    expectColor(at(*pixels, 4, 4), {255, 0, 0, 255});
    expectColor(at(*pixels, 12, 4), {128, 0, 0, 255});
    expectColor(at(*pixels, 20, 4), {76, 76, 76, 255});
    expectColor(at(*pixels, 28, 4), {255, 0, 0, 255});
    EXPECT_EQ(at(*pixels, 24, 0)[3], 0); // the mask's corner
}

TEST_F(RenderTest, AtlasRegionsHonourRotationAndTrim) {
    // A 2x1 picture (red left, green right) stored turned clockwise on a 1x2 page: its left end
    // went to the top.
    Pixels page{1, 2, {255, 0, 0, 255, 0, 255, 0, 255}};
    TextureRegion region{texture(page), {0, 0, 2, 1}, {0, 0, 2, 1}, true};
    Node scene;
    auto& image = scene.emplaceChild<Image>(region);
    image.setSize(16, 8);
    // Trimmed: the 1x1 blue pixel sits at (1, 1) of a 2x2 frame.
    Pixels blue = solid(1, 1, {0, 0, 255, 255});
    TextureRegion trimmed{texture(blue), {0, 0, 1, 1}, {-1, -1, 2, 2}, false};
    auto& t = scene.emplaceChild<Image>(trimmed);
    t.setSize(16, 16);
    t.setY(8);
    auto pixels = renderer->capture(scene, {0, 0, 16, 24}, 16, 24);
    ASSERT_TRUE(pixels);
    expectColor(at(*pixels, 3, 4), {255, 0, 0, 255});
    expectColor(at(*pixels, 12, 4), {0, 255, 0, 255});
    EXPECT_EQ(at(*pixels, 4, 12)[3], 0);
    expectColor(at(*pixels, 12, 20), {0, 0, 255, 255});
}

TEST_F(RenderTest, GreyCopiesHoldOnlyTheirRegion) {
    // A 2x1 picture (red left, green right) stored turned on the right column of a 2x2 page whose
    // left column is blue: the grey copy is of that column alone, once, and draws turned as before.
    Pixels page{2, 2, {0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255}};
    TextureRegion region{texture(page), {1, 0, 2, 1}, {0, 0, 2, 1}, true};
    TextureRegion grey = renderer->desaturated(region);
    ASSERT_TRUE(grey.isValid());
    EXPECT_EQ(grey.texture->pixelWidth(), 1);
    EXPECT_EQ(grey.texture->pixelHeight(), 2);
    EXPECT_EQ(renderer->desaturated(region).texture, grey.texture);

    Node scene;
    auto& image = scene.emplaceChild<Image>(region);
    image.setSize(16, 8);
    image.setDesaturated(true);
    auto& panel = scene.emplaceChild<NineSlice>(region, Rect{0, 0, 2, 1});
    panel.setSize(16, 8);
    panel.setY(8);
    panel.setDesaturated(true);
    auto pixels = renderer->capture(scene, {0, 0, 16, 16}, 16, 16);
    ASSERT_TRUE(pixels);
    for (int y : {4, 12}) {
        expectColor(at(*pixels, 2, y), {76, 76, 76, 255});
        expectColor(at(*pixels, 13, y), {150, 150, 150, 255});
    }
}

TEST_F(RenderTest, NineSliceKeepsCornersAndClipCutsChildren) {
    // 12x12 picture at scale 1: a white frame 4 wide around a black centre.
    Pixels p = solid(12, 12, {255, 255, 255, 255});
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            std::fill_n(&p.rgba[(y * 12 + x) * 4], 3, std::uint8_t{0});
    Node scene;
    auto& panel = scene.emplaceChild<NineSlice>(TextureRegion::whole(texture(p)), Rect{4, 4, 4, 4});
    panel.setSize(30, 30);
    auto& clipped = scene.emplaceChild<Node>();
    clipped.setClipRect(Rect{30, 0, 5, 30});
    clipped.emplaceChild<Quad>(40.0f, 30.0f, Color{0, 1, 0, 1});
    auto pixels = renderer->capture(scene, {0, 0, 40, 30}, 40, 30);
    ASSERT_TRUE(pixels);
    expectColor(at(*pixels, 0, 0), {255, 255, 255, 255});
    // The frame stays 4 wide however far the panel stretches.
    expectColor(at(*pixels, 2, 15), {255, 255, 255, 255});
    expectColor(at(*pixels, 27, 15), {255, 255, 255, 255});
    expectColor(at(*pixels, 15, 15), {0, 0, 0, 255}, 10);
    expectColor(at(*pixels, 32, 15), {0, 255, 0, 255});
    EXPECT_EQ(at(*pixels, 37, 15)[3], 0);
}

TEST_F(RenderTest, RotatedRegionsDrawLikeTheirUprightOriginals) {
    // An asymmetric 12x12 picture, and the same picture stored turned clockwise.
    Pixels upright{12, 12, std::vector<std::uint8_t>(12 * 12 * 4)};
    Pixels turned = upright;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            std::array<std::uint8_t, 4> c = {static_cast<std::uint8_t>(x * 20),
                                             static_cast<std::uint8_t>(y * 20),
                                             static_cast<std::uint8_t>(x < 4 && y < 4 ? 255 : 0), 255};
            std::copy(c.begin(), c.end(), &upright.rgba[(y * 12 + x) * 4]);
            int px = 11 - y, py = x; // the picture's top-left goes to the page's top-right
            std::copy(c.begin(), c.end(), &turned.rgba[(py * 12 + px) * 4]);
        }
    }
    auto capture = [&](const TextureRegion& region) {
        Node scene;
        auto& panel = scene.emplaceChild<NineSlice>(region, Rect{4, 4, 4, 4});
        panel.setSize(30, 20);
        auto& image = scene.emplaceChild<Image>(region);
        image.setX(30);
        auto pixels = renderer->capture(scene, {0, 0, 42, 20}, 42, 20);
        EXPECT_TRUE(pixels);
        return pixels ? *pixels : Pixels{};
    };
    Pixels a = capture(TextureRegion::whole(texture(upright)));
    Pixels b = capture(TextureRegion{texture(turned), {0, 0, 12, 12}, {0, 0, 12, 12}, true});
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
    EXPECT_LE(worst, 2);
    expectColor(at(b, 1, 1), {20, 20, 255, 255}, 12);
}

TEST_F(RenderTest, VeryTallScreensShowTheStageBetweenTwoBlackBands) {
    StageLayout layout = fitStage(100, 260); // 1:2.6 -> 30 px bands
    Stage stage(640, static_cast<float>(layout.exactHeight));
    stage.setBackground(Color{1, 1, 1, 1});
    auto& marker = stage.emplaceChild<Quad>(640.0f, 64.0f, Color{1, 0, 0, 1});
    marker.setY(stage.stageHeight() - 64); // the last rows of the stage
    auto pixels = renderer->captureStage(stage, layout);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->height, 260);
    expectColor(at(*pixels, 50, 29), {0, 0, 0, 255});
    expectColor(at(*pixels, 50, 30), {255, 255, 255, 255});
    expectColor(at(*pixels, 50, 229), {255, 0, 0, 255});
    expectColor(at(*pixels, 50, 230), {0, 0, 0, 255});
}

TEST_F(RenderTest, TextureMayOutliveTheRenderer) {
    TexturePtr kept = texture(solid(4, 4, {1, 2, 3, 255}));
    renderer.reset();
    video.reset(); // the SDL renderer frees the texture; dropping ours later must not free it again
    kept.reset();
}

TEST_F(RenderTest, LabelDrawsItsTextSharpInsideItsBounds) {
    TextFormat format;
    format.size = 20;
    format.color = Color{0, 0, 0, 1};
    Node scene;
    auto& label = scene.emplaceChild<TextLabel>("한글 ABC", format);
    Rect bounds = label.bounds(nullptr);
    auto pixels = renderer->capture(scene, {0, 0, 128, 32}, 256, 64);
    ASSERT_TRUE(pixels);
    int inked = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            if (at(*pixels, x, y)[3] > 200) {
                ++inked;
                if (x / 2.0f > bounds.right() + 1 || y / 2.0f > bounds.bottom() + 1)
                    ++outside;
            }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(outside, 0);
}

// Counts how often the renderer asks it to draw.
class CountingQuad final : public Quad {
public:
    CountingQuad(float width, float height, int& draws)
        : Quad(width, height, Color{0, 1, 0, 1})
        , _draws(draws) {}
    void draw(RenderContext& context) const override {
        ++_draws;
        Quad::draw(context);
    }

private:
    int& _draws;
};

TEST_F(RenderTest, NodesOutsideTheViewAreNotDrawn) {
    int inside = 0, outside = 0, clippedAway = 0;
    Node scene;
    scene.emplaceChild<CountingQuad>(8.0f, 8.0f, inside).setPosition(28, 28);
    auto& far = scene.emplaceChild<Node>();
    far.setX(400); // a whole screen to the right, as a page of a pager is
    far.emplaceChild<CountingQuad>(8.0f, 8.0f, outside);
    auto& clip = scene.emplaceChild<Node>();
    clip.setClipRect(Rect{0, 0, 10, 10});
    clip.emplaceChild<CountingQuad>(8.0f, 8.0f, clippedAway).setPosition(30, 30);
    ASSERT_TRUE(renderer->capture(scene, {0, 0, 64, 64}, 64, 64));
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(clippedAway, 0);

    // The cached bounds follow the move back into view.
    far.setX(10);
    auto pixels = renderer->capture(scene, {0, 0, 64, 64}, 64, 64);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(outside, 1);
    expectColor(at(*pixels, 14, 4), {0, 255, 0, 255});
}

TEST_F(RenderTest, WhatAnOpaqueBackdropCoversIsNotDrawn) {
    StageLayout layout = fitStage(64, 128);
    Stage stage(640, static_cast<float>(layout.exactHeight));
    int beneath = 0, above = 0;
    stage.emplaceChild<CountingQuad>(640.0f, 100.0f, beneath);
    auto& screen = stage.emplaceChild<Node>();
    screen.emplaceChild<CountingQuad>(640.0f, 100.0f, beneath); // the screen's own layer under it
    Pixels sky = solid(8, 8, {0, 0, 255, 255});
    auto& backdrop = screen.emplaceChild<Image>(texture(sky));
    backdrop.setSize(640, stage.stageHeight());
    screen.emplaceChild<CountingQuad>(320.0f, 100.0f, above);
    auto pixels = renderer->captureStage(stage, layout);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(above, 1);
    expectColor(at(*pixels, 4, 4), {0, 255, 0, 255});
    expectColor(at(*pixels, 60, 60), {0, 0, 255, 255});

    // A backdrop that lets anything through hides nothing.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
    };
    Pixels holed = sky;
    holed.rgba[3] = 254;
    TexturePtr opaque = backdrop.region().texture;
    const Case cases[] = {
        {"faded", [&] { backdrop.setAlpha(0.99f); },
         [&] {
             backdrop.setAlpha(1);
         }},
        {"parent faded", [&] { screen.setAlpha(0.99f); },
         [&] {
             screen.setAlpha(1);
         }},
        {"one pixel not opaque", [&] { backdrop.setTexture(texture(holed)); },
         [&] {
             backdrop.setTexture(opaque);
         }},
        // The layer under it covers the top 100 rows: a backdrop from 101 down leaves a row open.
        {"short of the view", [&] { backdrop.setY(101); },
         [&] {
             backdrop.setY(0);
         }},
        {"turned", [&] { backdrop.setRotation(1); },
         [&] {
             backdrop.setRotation(0);
         }},
        {"clipped short of the view",
         [&] {
             screen.setClipRect(Rect{0, 0, 640, 100});
         },
         [&] {
             screen.setClipRect({});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        backdrop.setSize(640, stage.stageHeight());
        beneath = 0;
        ASSERT_TRUE(renderer->captureStage(stage, layout));
        EXPECT_EQ(beneath, 2);
        c.undo();
    }
}

TEST_F(RenderTest, OpaquePicturesBlendOnceFaded) {
    // Drawn unfaded, an opaque picture skips blending; faded, the same texture must blend again.
    Node scene;
    scene.emplaceChild<Quad>(16.0f, 8.0f, Color{1, 0, 0, 1});
    TexturePtr blue = texture(solid(4, 4, {0, 0, 255, 255}));
    ASSERT_TRUE(blue->isOpaque());
    auto& solidBlue = scene.emplaceChild<Image>(blue);
    solidBlue.setSize(8, 8);
    auto& fadedBlue = scene.emplaceChild<Image>(blue);
    fadedBlue.setSize(8, 8);
    fadedBlue.setX(8);
    fadedBlue.setAlpha(0.5f);
    for (int pass = 0; pass < 2; ++pass) { // the second pass finds the modes the first one left
        auto pixels = renderer->capture(scene, {0, 0, 16, 8}, 16, 8);
        ASSERT_TRUE(pixels);
        expectColor(at(*pixels, 4, 4), {0, 0, 255, 255});
        expectColor(at(*pixels, 12, 4), {128, 0, 128, 255});
    }
}

TEST_F(RenderTest, CompressedPicturesKnowWhetherTheyAreOpaque) {
    if (!renderer->supports(BlockFormat::Dxt5))
        GTEST_SKIP() << "the GL driver takes no DXT5 pictures";
    // One 4 x 4 DXT5 block: its alpha ends and sixteen 3-bit indices (all the same here), then
    // the colour half, left white.
    struct Case {
        const char* name;
        std::uint8_t a0, a1;
        unsigned index;
        bool opaque;
    };
    const Case cases[] = {
        {"both ends opaque", 255, 255, 0, true},        {"both ends opaque, index 7", 255, 255, 7, true},
        {"index 6 is transparent", 255, 255, 6, false}, {"first end opaque", 255, 10, 0, true},
        {"between the ends", 255, 10, 2, false},        {"second end opaque", 10, 255, 1, true},
        {"fixed opaque index", 10, 200, 7, true},       {"fixed transparent index", 10, 200, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompressedPixels pixels{4, 4, BlockFormat::Dxt5, std::vector<std::uint8_t>(16, 0xFF)};
        pixels.blocks[0] = c.a0;
        pixels.blocks[1] = c.a1;
        std::uint64_t indices = 0;
        for (int i = 0; i < 16; ++i)
            indices |= static_cast<std::uint64_t>(c.index) << (3 * i);
        for (int i = 0; i < 6; ++i)
            pixels.blocks[2 + i] = static_cast<std::uint8_t>(indices >> (8 * i));
        auto made = renderer->makeTexture(pixels, 1.0f);
        ASSERT_TRUE(made) << made.error().message;
        EXPECT_EQ((*made)->isOpaque(), c.opaque);
        // The GPU's own decoding agrees.
        Node scene;
        scene.emplaceChild<Image>(*made);
        auto shot = renderer->capture(scene, {0, 0, 4, 4}, 4, 4);
        ASSERT_TRUE(shot);
        EXPECT_EQ(at(*shot, 1, 1)[3] == 255, c.opaque) << "alpha " << at(*shot, 1, 1)[3];
    }
}

// A scene over the top and a list's background under it, inside a page clipped to the whole
// view: together they hide what lies beneath, while what lies between them is drawn.
TEST_F(RenderTest, OpaqueBandsThatTogetherCoverTheViewHideWhatLiesBeneath) {
    StageLayout layout = fitStage(64, 128);
    Stage stage(640, static_cast<float>(layout.exactHeight));
    const float height = stage.stageHeight();
    int beneath = 0, between = 0;
    stage.emplaceChild<CountingQuad>(640.0f, height, beneath);
    auto& page = stage.emplaceChild<Node>();
    page.setClipRect(Rect{0, 0, 640, height});
    // The scene comes from an atlas page that is not opaque as a whole; its region is.
    Pixels sheet = solid(8, 8, {0, 0, 255, 255});
    sheet.rgba[3] = 0;
    auto& scene =
        page.emplaceChild<Image>(TextureRegion{texture(sheet), {4, 4, 4, 4}, {0, 0, 4, 4}, false, true});
    scene.setSize(640, 600);
    page.emplaceChild<CountingQuad>(100.0f, 100.0f, between);
    auto& lower = page.emplaceChild<Image>(texture(solid(8, 8, {255, 0, 0, 255})));
    lower.setSize(640, height - 600);
    lower.setY(600);

    auto pixels = renderer->captureStage(stage, layout);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(between, 1);
    expectColor(at(*pixels, 32, 120), {255, 0, 0, 255});

    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"a gap between the bands", [&] { lower.setY(602); },
         [&] {
             lower.setY(600);
         }},
        {"a band short of the width", [&] { lower.setSize(600, height - 600); },
         [&] {
             lower.setSize(640, height - 600);
         }},
        {"a region not known to be opaque",
         [&] {
             scene.setRegion(TextureRegion{scene.region().texture, {4, 4, 4, 4}, {0, 0, 4, 4}, false, false});
         },
         [&] {
             scene.setRegion(TextureRegion{scene.region().texture, {4, 4, 4, 4}, {0, 0, 4, 4}, false, true});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        scene.setSize(640, 600);
        beneath = 0;
        ASSERT_TRUE(renderer->captureStage(stage, layout));
        EXPECT_EQ(beneath, 1);
        c.undo();
    }
}

// Two overlapping quads masked by the union of two circles, on a transparent background.
struct MaskScene {
    Node root;
    Node* picture = nullptr;
    MaskScene() {
        picture = &root.emplaceChild<Node>();
        picture->setPosition(4, 4);
        picture->emplaceChild<Quad>(40.0f, 24.0f, Color{1, 0, 0, 1});
        picture->emplaceChild<Quad>(40.0f, 24.0f, Color{0, 0, 1, 0.5f}).setX(16);
        auto mask = std::make_unique<Node>();
        mask->emplaceChild<Circle>(10.0f).setPosition(12, 12);
        mask->emplaceChild<Circle>(10.0f).setPosition(44, 12);
        picture->setMask(std::move(mask));
    }
};

void expectMasked(const Pixels& pixels) {
    expectColor(RenderTest::at(pixels, 16, 16), {255, 0, 0, 255});      // left circle, red only
    expectColor(RenderTest::at(pixels, 52, 16), {0, 0, 255, 128});      // right circle, blue only
    EXPECT_EQ(RenderTest::at(pixels, 6, 6)[3], 0);                      // a quad's corner outside both
    EXPECT_EQ(RenderTest::at(pixels, 32, 16)[3], 0);                    // between the circles
    expectColor(RenderTest::at(pixels, 24, 16), {128, 0, 127, 255}, 6); // red under half blue, left circle
    EXPECT_EQ(RenderTest::at(pixels, 60, 40)[3], 0);
}

TEST_F(RenderTest, MaskShowsTheSubtreeOnlyWhereItsShapeCovers) {
    ASSERT_TRUE(renderer->masksOnGpu());
    MaskScene scene;
    auto pixels = renderer->capture(scene.root, {0, 0, 64, 48}, 64, 48);
    ASSERT_TRUE(pixels) << pixels.error().message;
    expectMasked(*pixels);
}

TEST_F(RenderTest, MaskDrawsTheSameOnTheSoftwareFallback) {
    MaskScene scene;
    auto gpu = renderer->capture(scene.root, {0, 0, 64, 48}, 64, 48);
    ASSERT_TRUE(gpu);
    renderer.reset();
    video.reset();
    auto opened = Video::open({{"test", 64, 64}, VideoMode::Headless, "test", RenderBackend::Software});
    ASSERT_TRUE(opened) << opened.error().message;
    video = std::move(*opened);
    ASSERT_EQ(video->rendererName(), "software");
    renderer = std::make_unique<Renderer>(video->renderer());
    EXPECT_FALSE(renderer->masksOnGpu());
    auto software = renderer->capture(scene.root, {0, 0, 64, 48}, 64, 48);
    ASSERT_TRUE(software) << software.error().message;
    expectColor(at(*software, 16, 16), {255, 0, 0, 255});
    EXPECT_EQ(at(*software, 6, 6)[3], 0);
    EXPECT_EQ(at(*software, 32, 16)[3], 0);
    EXPECT_GT(at(*software, 52, 16)[3], 100);
}

TEST_F(RenderTest, ClipStillHoldsAfterAMaskedNodeInsideIt) {
    // The offscreen pass resets SDL's clip; what follows the masked node must still be cut.
    Node scene;
    auto& clip = scene.emplaceChild<Node>();
    clip.setClipRect(Rect{0, 0, 32, 32});
    clip.emplaceChild<Quad>(16.0f, 16.0f, Color{1, 0, 0, 1}).setMask(std::make_unique<Circle>(6.0f));
    clip.emplaceChild<Quad>(64.0f, 64.0f, Color{0, 1, 0, 1}).setPosition(16, 16);
    auto pixels = renderer->capture(scene, {0, 0, 64, 64}, 64, 64);
    ASSERT_TRUE(pixels);
    expectColor(at(*pixels, 2, 2), {255, 0, 0, 255});
    expectColor(at(*pixels, 20, 20), {0, 255, 0, 255});
    EXPECT_EQ(at(*pixels, 40, 40)[3], 0);
    EXPECT_EQ(at(*pixels, 12, 12)[3], 0); // outside the circle, inside the clip
}

TEST_F(RenderTest, MaskedFigureRendersIntoATransparentPicture) {
    // The sign-in profile picture: a figure scaled 0.39 with its anchor at (71, 100), masked by a
    // circle of radius 170 centred 75 above the anchor in the figure's own units, rendered into
    // a transparent 142 x 142 picture.
    Node holder;
    holder.emplaceChild<Quad>(142.0f, 142.0f, Color{0, 0, 0, 0});
    auto& figure = holder.emplaceChild<Node>();
    figure.setScale(0.39f);
    figure.setPosition(71, 100);
    figure.emplaceChild<Quad>(600.0f, 800.0f, Color{1, 0.5f, 0, 1}).setPosition(-300, -600);
    figure.setMask(std::make_unique<Circle>(170.0f))->setY(-75);
    auto pixels = renderer->capture(holder, {0, 0, 142, 142}, 142, 142);
    ASSERT_TRUE(pixels) << pixels.error().message;
    const float cx = 71, cy = 100 - 75 * 0.39f, r = 170 * 0.39f;
    int wrong = 0;
    for (int y = 0; y < 142; ++y) {
        for (int x = 0; x < 142; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            int alpha = at(*pixels, x, y)[3];
            if ((d < r - 1.5f && alpha != 255) || (d > r + 1.5f && alpha != 0))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    expectColor(at(*pixels, 71, 70), {255, 128, 0, 255});
}

} // namespace
} // namespace engine
