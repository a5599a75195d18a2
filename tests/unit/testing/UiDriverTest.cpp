/*
 * Boots a UiDriver on a small screen built in code and checks what its calls do and what they
 * report. The listeners set up in makeScreen write into the fixture's Screen, so a test acts
 * through the driver and then reads the counters and the typed text there. The fixture is built
 * anew for each test, so counts start at zero and the clock starts at 0. Failures come back as
 * results carrying a message, which the tests search for the reason.
 */
#include "engine/testing/UiDriver.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/display/PngFile.h"
#include "engine/display/TextLabel.h"

#include <filesystem>
#include <functional>
#include <unistd.h>

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// A small screen: a button that counts taps, a label, a cover that can hide the button.
struct Screen {
    int taps = 0;
    int backs = 0;
    std::string typed;
};

// The listeners hold the Screen by reference, so it has to outlive the application that owns the
// returned tree.
std::unique_ptr<Node> makeScreen(Application& app, Screen& screen) {
    auto root = std::make_unique<Node>("screen");
    auto& button = root->emplaceChild<Quad>(100.0f, 60.0f, Color::fromRgb(0xFF0000), "button");
    button.setPosition(100, 100);
    button.addEventListener(TOUCH, [&screen](Event& e) {
        if (e.payloadAs<TouchEvent>()->isTap())
            ++screen.taps;
    });
    auto& label = root->emplaceChild<TextLabel>("<b>안녕</b>하세요", TextFormat{}, "greeting");
    label.setPosition(100, 300);
    // Added after the button, so it lies above it, and large enough at 640 x 200 to span the
    // button's area of x 100 to 200, y 100 to 160. It stays hidden until a test shows it.
    auto& cover = root->emplaceChild<Quad>(640.0f, 200.0f, Color{0, 0, 0, 0.5f}, "cover");
    cover.setVisible(false);
    app.stage().addEventListener(BACK_KEY, [&screen](Event&) { ++screen.backs; });
    root->addEventListener(TEXT_INPUT,
                           [&screen](Event& e) { screen.typed += e.payloadAs<TextEvent>()->text; });
    // Typed text goes to the focused node, and the TEXT_INPUT listener sits on the root. The raw
    // pointer stays valid after the return, because only the ownership moves, not the node.
    app.setTextFocus(root.get());
    return root;
}

struct UiDriverTest : ::testing::Test {
    void SetUp() override {
        auto booted = UiDriver::boot([this](Application& app) { return makeScreen(app, screen); },
                                     {*findDeviceProfile("small")});
        // A fatal failure in SetUp skips the test body, so the tests can use the driver without
        // checking it for null.
        ASSERT_TRUE(booted) << booted.error().message;
        driver = std::move(*booted);
    }
    // Declared before the driver on purpose: members are destroyed in reverse order, so the
    // listeners go before the counters they write to.
    Screen screen;
    std::unique_ptr<UiDriver> driver;
};

TEST_F(UiDriverTest, TapsGoThroughTheRealTouchPathAndFailWhenCovered) {
    ASSERT_TRUE(driver->tap("button"));
    EXPECT_EQ(screen.taps, 1);
    driver->find("cover")->setVisible(true);
    auto covered = driver->tap("button");
    EXPECT_FALSE(covered);
    EXPECT_NE(covered.error().message.find("covered"), std::string::npos);
    EXPECT_EQ(screen.taps, 1);
    EXPECT_FALSE(driver->tap("nothing"));
    // A drag is not a tap.
    driver->find("cover")->setVisible(false);
    // Starts on the button and ends at y = 200, below its bottom edge at 160.
    driver->drag({120, 120}, {120, 200});
    EXPECT_EQ(screen.taps, 1);
}

// A tap that lands on an ancestor instead (the stage, a screen mid-transition) never reaches
// the node, so it must fail and say what was hit.
TEST_F(UiDriverTest, TapsFailWhenTheTouchWouldLandOutsideTheNode) {
    struct Case {
        const char* name;
        std::function<void(UiDriver&)> arrange;
        const char* wantInMessage;
    };
    // In the first two cases the touch falls through to the stage, so the message has to name it;
    // in the last the stage itself refuses touches.
    std::vector<Case> cases{
        {"untouchable node", [](UiDriver& d) { d.find("button")->setTouchable(false); }, "Stage"},
        {"untouchable screen", [](UiDriver& d) { d.find("screen")->setTouchable(false); }, "Stage"},
        {"blocked stage", [](UiDriver& d) { d.stage().setTouchBlocked(true); }, "blocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*driver);
        auto tapped = driver->tap("button");
        // Fatal, because the next line reads the error, which exists only when the tap failed.
        ASSERT_FALSE(tapped);
        EXPECT_NE(tapped.error().message.find(c.wantInMessage), std::string::npos) << tapped.error().message;
        EXPECT_FALSE(driver->drag(*driver->find("button"), {0, 50}));
        EXPECT_EQ(screen.taps, 0);
        // The cases share one driver, so each change is undone here. Otherwise a later case could
        // fail for an earlier case's reason and still pass the check.
        driver->find("button")->setTouchable(true);
        driver->find("screen")->setTouchable(true);
        driver->stage().setTouchBlocked(false);
    }
    // A child of the node taking the touch is a hit on the node.
    auto& mark = driver->find("button")->emplaceChild<Quad>(20.0f, 20.0f, Color{}, "mark");
    // Covers x 40 to 60 and y 20 to 40 of the button, and so its centre at (50, 30).
    mark.setPosition(40, 20);
    EXPECT_TRUE(driver->tap("button"));
    EXPECT_EQ(screen.taps, 1);
}

TEST_F(UiDriverTest, FindsLabelsByTextAndReadsThem) {
    // The label was made with bold tags, yet it is found and read by its visible text alone.
    EXPECT_EQ(driver->findByText("안녕하세요"), driver->find("greeting"));
    EXPECT_EQ(driver->labelText("greeting"), "안녕하세요");
    EXPECT_EQ(driver->labelTexts(), std::vector<std::string>{"안녕하세요"});
    EXPECT_NE(driver->dumpTree().find("Quad \"button\""), std::string::npos);
}

TEST_F(UiDriverTest, KeysTextAndTimeReachTheScreen) {
    driver->back();
    driver->type("가나");
    EXPECT_EQ(screen.backs, 1);
    EXPECT_EQ(screen.typed, "가나");
    Node& button = *driver->find("button");
    tweenNode(driver->app().animator(), button, Seconds{1.0}).to(NodeProperty::X, 300.0f);
    driver->advance(0.5);
    // Half of a one-second move from 100 to 300 gives 200.
    EXPECT_NEAR(button.x(), 200.0f, 1.0f);
    // Runs well past the end of the tween, which must stop at its target and not overshoot.
    driver->advance(2.0);
    EXPECT_FLOAT_EQ(button.x(), 300.0f);
}

TEST_F(UiDriverTest, PumpingRunsPostedWorkWithoutMovingTheClock) {
    bool done = false;
    driver->app().tasks().post([&] { done = true; });
    ASSERT_TRUE(driver->pumpUntil([&] { return done; }));
    EXPECT_EQ(driver->clock().now().count(), 0.0);
    // A condition that never holds ends the wait at the limit with false.
    EXPECT_FALSE(driver->pumpUntil([] { return false; }, Seconds{0.01}));
}

TEST_F(UiDriverTest, ScreenshotIsTheDeviceSizedStage) {
    auto path =
        (std::filesystem::temp_directory_path() / ("ov-uidriver-shot-" + std::to_string(::getpid()) + ".png"))
            .string();
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    ASSERT_TRUE(driver->screenshot(path));
    auto png = readPngFile(path);
    // Removed before the result is checked, so a failed read leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(png) << png.error().message;
    EXPECT_EQ(png->width, 720);
    EXPECT_EQ(png->height, 1280);
    // The button at logical (150, 130) is red at device scale 720 / 640.
    std::size_t x = 150 * 9 / 8, y = 130 * 9 / 8;
    // Four bytes per pixel, rows of 720. Integer division gives x = 1350 / 8 = 168 and y = 1170 /
    // 8 = 146, well inside the button.
    const std::uint8_t* p = &png->rgba[(y * 720 + x) * 4];
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 50);
}

} // namespace
} // namespace engine::testing
