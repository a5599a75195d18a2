// The week's chart: a segment's geometry (whole-unit ends, rounded length, the turn about its start,
// a thickness change that keeps the turn), where the chart puts its points, lines and markers, and
// that its segments draw in one call.
#include "src/utils/GraphUtil.h"

#include "engine/core/Video.h"
#include "engine/display/RenderContext.h"
#include "engine/display/Renderer.h"
#include "src/utils/DottedLine.h"
#include "src/utils/Line.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace app {
namespace {

constexpr float EPSILON = 1e-4f;

// Compares the two axes separately, so a failure tells which coordinate is off.
void expectNear(engine::Vec2 got, engine::Vec2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST(Line, LineTo2RunsFromTheFirstXAndSecondYToTheSecondXAndFirstY) {
    struct Case {
        const char* name;
        float x1, x2, y1, y2;
        float length;
        float degrees;
    };
    // The arguments come as x1, x2, y1, y2, and the segment runs from (x1, y2) to (x2, y1). "Up
    // and to the left" thus goes from (10, 10) to (4, 2): the step is (-6, -8), the length 10 and
    // the angle -126.87 degrees, negative because y grows downwards. The ends are cut to whole
    // units before anything is measured, and the angle comes from those ends rather than from the
    // rounded length: (2, 3) measures 3.61, stored as 4, yet keeps its 56.31 degrees.
    const Case cases[] = {
        {"3-4-5 down to the right", 0, 3, 4, 0, 5, 53.1301f},
        {"fractions are cut off", 0.9f, 3.9f, 4.99f, 0.5f, 5, 53.1301f},
        {"a negative fraction is cut towards zero", -0.7f, 3, 4, -0.2f, 5, 53.1301f},
        {"the length is rounded down", 0, 1, 1, 0, 1, 45},
        {"the length is rounded up", 0, 2, 3, 0, 4, 56.3099f},
        {"up and to the left", 10, 4, 2, 10, 10, -126.8699f},
        {"flat", 80, 160, 50, 50, 80, 0},
        {"a point", 5, 5, 5, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line;
        line.lineTo2(c.x1, c.x2, c.y1, c.y2);
        EXPECT_FLOAT_EQ(line.length(), c.length);
        EXPECT_NEAR(line.rotation() * 180.0f / std::numbers::pi_v<float>, c.degrees, 1e-3f);
    }
}

TEST(Line, StartsAsAUnitRectangleOfItsThicknessAndLineToStartsAtItsOrigin) {
    Line unit;
    EXPECT_FLOAT_EQ(unit.length(), 1.0f);
    EXPECT_FLOAT_EQ(unit.thickness(), 1.0f);
    EXPECT_EQ(unit.color(), Line::BLACK);

    Line line(2.0f);
    // Cutting towards zero matters here: rounding would end the segment at (-4, 4) and give a
    // length of 6.
    line.lineTo(-3.6f, 4.2f); // (-3, 4)
    EXPECT_FLOAT_EQ(line.length(), 5.0f);
    EXPECT_NEAR(line.rotation(), std::atan2(4.0f, -3.0f), EPSILON);
}

TEST(Line, ItsRectangleTurnsAboutTheStartWithTheThicknessAcrossTheSegment) {
    Line line(4.0f);
    line.lineTo2(0, 3, 4, 0);
    line.setPosition({10, 20});
    // Along the segment (0.6, 0.8); across it (-0.8, 0.6), half the thickness either side.
    const auto corners = line.corners();
    // Half of thickness 4 times (-0.8, 0.6) is (-1.6, 1.2). Corners 0 and 1, at the start and the
    // end, lie on the side where it is subtracted; 2 and 3, at the end and the start, where it is
    // added.
    expectNear(corners[0], {10 + 1.6f, 20 - 1.2f});
    expectNear(corners[1], {10 + 3 + 1.6f, 20 + 4 - 1.2f});
    expectNear(corners[2], {10 + 3 - 1.6f, 20 + 4 + 1.2f});
    expectNear(corners[3], {10 - 1.6f, 20 + 1.2f});
}

TEST(Line, ANewThicknessKeepsTheAngleAndTheLength) {
    Line line;
    line.lineTo2(0, 6, 8, 0);
    const float rotation = line.rotation();
    line.setThickness(3.0f);
    EXPECT_FLOAT_EQ(line.rotation(), rotation);
    EXPECT_FLOAT_EQ(line.length(), 10.0f);
    const auto corners = line.corners();
    // Corners 0 and 3 share the start, so their distance is the thickness; corners 0 and 1 share a
    // side, so theirs is the length.
    EXPECT_NEAR(std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y), 3.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y), 10.0f, 1e-3f);
    line.setThickness(-2.0f);
    EXPECT_FLOAT_EQ(line.thickness(), 0.0f) << "never negative";
}

TEST(GraphUtil, HoldsTheValuesNewestFirstAndDrawsTheOldestAtTheLeft) {
    // Oldest first, as the week's gold comes.
    const std::vector<int> week{0, 150, 75, 30, 120, 60, 90};
    GraphUtil graph(week, 480, 220, 0, 150);
    EXPECT_EQ(graph.values(), (std::vector<int>{90, 60, 120, 30, 75, 150, 0}));
    ASSERT_EQ(graph.points().size(), 7u);
    // The points follow the week's own order although values() is reversed. Seven points across
    // 480 leave six gaps of 80, and a value of 75 lands at 220 - 75 x 220 / 150 = 110, since y
    // grows downwards.
    for (std::size_t k = 0; k < week.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(graph.points()[k].x, 80.0f * static_cast<float>(k));
        EXPECT_NEAR(graph.points()[k].y, 220.0f - static_cast<float>(week[k]) * 220.0f / 150.0f, EPSILON);
    }
    EXPECT_FLOAT_EQ(graph.points()[0].y, 220.0f) << "0 on the bottom edge";
    EXPECT_FLOAT_EQ(graph.points()[1].y, 0.0f) << "the maximum on the top edge";
}

TEST(GraphUtil, EachSegmentRunsFromTheOlderPointToTheNewerOneAtThicknessThree) {
    const std::vector<int> week{10, 140, 140, 0, 75, 150, 33};
    GraphUtil graph(week, 480, 220, 0, 150);
    ASSERT_EQ(graph.lines().size(), 6u);
    for (std::size_t k = 0; k < graph.lines().size(); ++k) {
        SCOPED_TRACE(k);
        const Line& line = graph.lines()[k];
        // The points keep their fractions while the lines join the cut ones. The values 10 and 140
        // give y = 205.33 and 14.67, so the first line runs from (0, 205) to (80, 14): 207.08
        // long, rounded to 207.
        const engine::Vec2 from{std::trunc(graph.points()[k].x), std::trunc(graph.points()[k].y)};
        const engine::Vec2 to{std::trunc(graph.points()[k + 1].x), std::trunc(graph.points()[k + 1].y)};
        expectNear(line.position(), from);
        EXPECT_FLOAT_EQ(line.length(), std::round(std::hypot(to.x - from.x, to.y - from.y)));
        EXPECT_NEAR(line.rotation(), std::atan2(to.y - from.y, to.x - from.x), EPSILON);
        EXPECT_FLOAT_EQ(line.thickness(), GraphUtil::LINE_THICKNESS);
    }
}

TEST(GraphUtil, AMaximumOfZeroLaysEveryPointOnTheBottomEdge) {
    // The 5 matters: scaled by a maximum of zero it would be a division by zero, yet it has to lie
    // at 220 like the zeros.
    GraphUtil graph({0, 0, 5, 0, 0, 0, 0}, 480, 220, 0, 0);
    for (const engine::Vec2& point : graph.points())
        EXPECT_FLOAT_EQ(point.y, 220.0f);
}

TEST(GraphUtil, EveryPointCarriesItsMarkerTenUnitsUpAndLeft) {
    // No real SDL texture is needed, as nothing is drawn. At 2 pixels per unit the 40-pixel
    // picture is 20 units wide, so the shift of 10 puts its centre on the point.
    auto texture = std::make_shared<engine::Texture>(engine::SdlTexturePtr{}, 40, 40, 2.0f);
    GraphUtil graph({0, 150, 75, 30, 120, 60, 90}, 480, 220, 0, 150, engine::TextureRegion::whole(texture));
    // Markers are the chart's sole child nodes; the segments are reached through lines() and add
    // nothing to this count.
    ASSERT_EQ(graph.numChildren(), 7u);
    for (std::size_t k = 0; k < graph.numChildren(); ++k) {
        const engine::Node& marker = graph.childAt(k);
        EXPECT_EQ(marker.name(), GraphUtil::MARKER_NAME);
        expectNear(marker.position(), graph.points()[k] - engine::Vec2{10, 10});
    }
}

// Headless GL, as the application draws.
struct GraphDrawing : ::testing::Test {
    // A fatal failure here keeps the test body from running, so the tests use the renderer without
    // checking it.
    void SetUp() override {
        auto opened = engine::Video::open({{"test", 64, 64}, engine::VideoMode::Headless});
        ASSERT_TRUE(opened) << opened.error().message;
        video = std::move(*opened);
        renderer = std::make_unique<engine::Renderer>(video->renderer());
    }
    // Declared before the renderer, which draws through it: members are destroyed in reverse
    // order, so the renderer goes first.
    std::unique_ptr<engine::Video> video;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(GraphDrawing, TheSixSegmentsAreOneDrawCall) {
    // No marker picture is given, so the count below is that of the segments alone.
    GraphUtil graph({0, 150, 75, 30, 120, 60, 90}, 480, 220, 0, 150);
    engine::RenderContext context(renderer->sdl(), {0, 0, 64, 64});
    engine::FrameStats stats;
    renderer->drawTree(graph, context, engine::Affine{}, engine::Color{}, stats);
    EXPECT_EQ(context.drawCalls(), 1);
}

TEST_F(GraphDrawing, AGridlineIsItsDashesInOneDrawCall) {
    DottedLine rule(480, 6, 12, 2, engine::Color{});
    // A dash of 6 starts every 12 units, and 480 / 12 = 40.
    EXPECT_EQ(rule.dashCount(), 40u);
    engine::RenderContext context(renderer->sdl(), {0, 0, 64, 64});
    engine::FrameStats stats;
    renderer->drawTree(rule, context, engine::Affine{}, engine::Color{}, stats);
    EXPECT_EQ(context.drawCalls(), 1);
    // The area starts at y = -4, so pixel row 4 begins at the rule's own y of 0. At one pixel per
    // unit, x = 3 falls in the dash from 0 to 6, 9 in the gap up to 12 and 15 in the next dash.
    auto pixels = renderer->capture(rule, {0, -4, 24, 8}, 24, 8);
    ASSERT_TRUE(pixels) << pixels.error().message;
    auto alphaAt = [&](int x, int y) {
        return pixels->rgba[(static_cast<std::size_t>(y) * 24 + static_cast<std::size_t>(x)) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(3, 4), 255) << "a dash";
    EXPECT_EQ(alphaAt(9, 4), 0) << "the gap after it";
    EXPECT_EQ(alphaAt(15, 4), 255) << "the next dash";
}

TEST_F(GraphDrawing, TheLineIsDrawnAlongItsSegmentAndNowhereElse) {
    // A flat week at half the height, then a climb to the top.
    GraphUtil graph({75, 75, 75, 75, 75, 75, 150}, 480, 220, 0, 150);
    // Area and picture have the same size, so pixel coordinates equal chart units in the checks
    // below.
    auto pixels = renderer->capture(graph, {0, 0, 480, 220}, 480, 220);
    ASSERT_TRUE(pixels) << pixels.error().message;
    auto alphaAt = [&](int x, int y) {
        return pixels->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels->width) +
                             static_cast<std::size_t>(x)) *
                                4 +
                            3];
    };
    // Four bytes make a pixel, red first and alpha last, hence no offset here and 3 in alphaAt.
    auto redAt = [&](int x, int y) {
        return pixels->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels->width) +
                             static_cast<std::size_t>(x)) *
                            4];
    };
    EXPECT_EQ(alphaAt(200, 110), 255) << "on the flat part";
    EXPECT_NEAR(redAt(200, 110), 0xF1, 3) << "in the chart's colour";
    // The flat part is centred on y = 110 and 3 units thick, so rows 100 and 120 are well clear of
    // it, soft edges included.
    EXPECT_EQ(alphaAt(200, 100), 0) << "above it";
    EXPECT_EQ(alphaAt(200, 120), 0) << "below it";
    // The last segment climbs from (400, 110) to (480, 0), and its middle is (440, 55).
    EXPECT_EQ(alphaAt(440, 55), 255) << "halfway up the climb";
}

} // namespace
} // namespace app
