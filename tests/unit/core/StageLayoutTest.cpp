/*
 * Checks how a logical stage 640 units wide is fitted to a device screen, and how that screen is
 * then fitted into a window of another size. fitStage() takes the scale from the screen width and
 * cuts off bands when the screen is taller than 1:2. fitToWindow() keeps the logical stage and
 * changes only where and how large it appears. toDevice() and toLogical() must undo each other in
 * both layouts.
 */
#include "engine/core/StageLayout.h"

#include "engine/core/DeviceProfile.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

// posY, usedHeight and viewPort are in screen pixels, exactHeight and height in stage units. The
// whole-number height is rounded up: 4:3 gives 853.33, stored as 854.
struct FitCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    int posY;
    int usedHeight;
    bool isTablet;
    double exactHeight;
    int height;
    Rect viewPort;
};

TEST(StageLayout, FitsTheLogicalStageToTheScreen) {
    // For 1080x2400 the used height is 2 * 1080 = 2160, and the spare 240 splits into bands of
    // 120. With 1080 / 640 = 1.6875 pixels per unit, the stage is 2160 / 1.6875 = 1280 units high.
    // For 1000x2101 the spare 101 gives posY 50.
    const FitCase cases[] = {
        // 20:9 is banded to 1:2, centred between two bands.
        {"20:9", 1080, 2400, 120, 2160, false, 1280.0, 1280, {0, 120, 1080, 2160}},
        {"4:3", 1536, 2048, 0, 2048, true, 640.0 * 4 / 3, 854, {0, 0, 1536, 2048}},
        {"16:9", 1080, 1920, 0, 1920, false, 640.0 * 16 / 9, 1138, {0, 0, 1080, 1920}},
        {"small 16:9", 720, 1280, 0, 1280, false, 640.0 * 16 / 9, 1138, {0, 0, 720, 1280}},
        // Exactly 1:2 is not "taller than 2", and exactly 1.5 is not "below 1.5".
        {"1:2", 1000, 2000, 0, 2000, false, 1280.0, 1280, {0, 0, 1000, 2000}},
        {"2:3", 1000, 1500, 0, 1500, false, 960.0, 960, {0, 0, 1000, 1500}},
        // An odd cut rounds posY down.
        {"odd band", 1000, 2101, 50, 2000, false, 1280.0, 1280, {0, 50, 1000, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageLayout layout = fitStage(c.screenWidth, c.screenHeight);
        EXPECT_EQ(layout.posY, c.posY);
        EXPECT_EQ(layout.screenHeight, c.usedHeight);
        EXPECT_EQ(layout.isTablet, c.isTablet);
        EXPECT_EQ(layout.width, 640);
        EXPECT_NEAR(layout.exactHeight, c.exactHeight, 1e-6);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_DOUBLE_EQ(layout.ratio, c.screenWidth / 640.0);
        EXPECT_DOUBLE_EQ(layout.revRatio, 640.0 / c.screenWidth);
        EXPECT_NEAR(layout.viewPort.x, c.viewPort.x, 0.01);
        EXPECT_NEAR(layout.viewPort.y, c.viewPort.y, 0.01);
        EXPECT_NEAR(layout.viewPort.width, c.viewPort.width, 0.01);
        EXPECT_NEAR(layout.viewPort.height, c.viewPort.height, 0.01);
    }
}

TEST(StageLayout, DeviceAndLogicalPointsRoundTrip) {
    StageLayout layout = fitStage(1080, 2400);
    Vec2 device = layout.toDevice({320, 0});
    // 320 units * 1.6875 pixels per unit = 540, the middle of the screen.
    EXPECT_FLOAT_EQ(device.x, 540);
    EXPECT_FLOAT_EQ(device.y, 120); // the top band is not stage
    Vec2 back = layout.toLogical(layout.toDevice({123.5f, 777.25f}));
    EXPECT_NEAR(back.x, 123.5f, 1e-3);
    EXPECT_NEAR(back.y, 777.25f, 1e-3);
}

TEST(StageLayout, AWindowOfAnySizeShowsTheWholeDeviceScreenAtItsOwnPixels) {
    const StageLayout tall = fitStage(1080, 2400);
    struct Case {
        const char* what;
        int width, height;
        Rect viewPort; // where the stage lands in the window
    };
    // The whole device screen, bands included, is scaled by the smaller of the two side ratios. In
    // the 1000x1200 window that is 1200 / 2400 = 0.5, so the stage is 540 wide, the spare 460
    // splits into 230 on each side, and the device's own band of 120 becomes 60.
    const Case cases[] = {
        {"half size", 540, 1200, {0, 60, 540, 1080}},
        {"wider than the device: bands left and right", 1000, 1200, {230, 60, 540, 1080}},
        {"a 2x monitor's pixels", 2160, 4800, {0, 240, 2160, 4320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StageLayout window = fitToWindow(tall, c.width, c.height);
        EXPECT_EQ(window.width, tall.width) << "the logical stage stays";
        EXPECT_DOUBLE_EQ(window.exactHeight, tall.exactHeight);
        EXPECT_NEAR(window.viewPort.x, c.viewPort.x, 0.01);
        EXPECT_NEAR(window.viewPort.y, c.viewPort.y, 0.01);
        EXPECT_NEAR(window.viewPort.width, c.viewPort.width, 0.01);
        EXPECT_NEAR(window.viewPort.height, c.viewPort.height, 0.01);
        // The ratio follows the window, not the device: 540 / 640 = 0.84375 in the half-size case.
        EXPECT_NEAR(window.ratio, c.viewPort.width / 640.0, 1e-6) << "texts are drawn for these pixels";
        // A click in the window lands on the same stage point as the device's touch there.
        const Vec2 logical{123.5f, 777.25f};
        const Vec2 there = window.toLogical(window.toDevice(logical));
        EXPECT_NEAR(there.x, logical.x, 1e-3);
        EXPECT_NEAR(there.y, logical.y, 1e-3);
    }
}

TEST(DeviceProfile, NamedProfilesAndPhoneDefault) {
    EXPECT_EQ(defaultDeviceProfile().name, "phone");
    auto tall = findDeviceProfile("tall");
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->width, 1080);
    EXPECT_EQ(tall->height, 2400);
    EXPECT_EQ(findDeviceProfile("tablet")->width, 1536);
    EXPECT_EQ(findDeviceProfile("small")->height, 1280);
    // An unknown name gives an empty result and does not fall back to the phone profile.
    EXPECT_FALSE(findDeviceProfile("watch"));
}

} // namespace
} // namespace engine
