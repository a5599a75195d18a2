// The screen checks on small scenes, one fault each, beside the look-alike that is no fault.
#include "engine/testing/ScreenCheck.h"

#include "engine/display/Image.h"
#include "engine/display/TextLabel.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"

#include <functional>

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using Build = std::function<void(Node& root, UiContext& ui)>;

// The parent owns the label; the returned reference lets a case adjust it further and lasts as
// long as the label stays in the tree.
TextLabel& addLabel(Node& parent, const std::string& text, Vec2 at, Color colour = {0, 0, 0, 1}) {
    TextFormat format;
    format.color = colour;
    auto& label = parent.emplaceChild<TextLabel>(text, format);
    label.setPosition(at.x, at.y);
    return label;
}

// The area is in the parent's coordinates, and as with addLabel the parent owns the result.
Button& addButton(Node& parent, UiContext& ui, Rect area, const std::string& name) {
    auto& button = parent.emplaceChild<Button>(ui);
    button.setName(name);
    button.setSize(area.width, area.height);
    button.setPosition(area.x, area.y);
    return button;
}

// Boots `build`'s scene on the small profile and returns the checks that found something.
std::vector<std::string> checksOn(const Build& build, float minTouchSize = 0.0f) {
    // The style lookup finds nothing, so the scenes need no style files. The registry and the ui
    // pointer are declared before the driver and so outlive it, along with the buttons built on
    // them.
    StyleRegistry styles([](std::string_view) { return std::nullopt; });
    std::unique_ptr<UiContext> ui;
    auto driver = UiDriver::boot(
        [&](Application& app) {
            // The context needs the application, which exists only once boot calls back, so it is
            // made here and before the scene that uses it.
            ui = std::make_unique<UiContext>(UiContext{app, styles, nullptr});
            auto root = std::make_unique<Node>("screen");
            // Added first so that it lies under the scene, giving the texts a known white
            // background for the contrast check.
            root->emplaceChild<Quad>(640.0f, 1200.0f, Color{1, 1, 1, 1}, "page");
            build(*root, *ui);
            return root;
        },
        {*findDeviceProfile("small")});
    // A function that returns a value cannot use ASSERT_TRUE, so the failure is recorded here and
    // an early return follows.
    EXPECT_TRUE(driver) << driver.error().message;
    if (!driver)
        return {};
    (*driver)->advance(0.1);
    ScreenCheckOptions options;
    // With the default of 0 no control can count as too small, which keeps the touch check out of
    // the other cases.
    options.minTouchSize = minTouchSize;
    std::vector<std::string> found;
    // Layout findings come from the node tree and go in first; contrast findings need the rendered
    // pixels and follow. The callers compare the whole list, so order and repeats matter.
    for (const auto& f : checkLayout((*driver)->stage(), options))
        found.push_back(f.check);
    auto shot = (*driver)->app().screenshot();
    EXPECT_TRUE(shot);
    if (shot)
        for (const auto& f : checkContrast((*driver)->app(), *shot, options))
            found.push_back(f.check);
    return found;
}

TEST(ScreenCheck, FindsEachFaultAndLeavesItsLookAlikeAlone) {
    struct Case {
        const char* what;
        Build build;
        std::vector<std::string> expected;
    };
    // An empty list means that the scene must pass all the checks, and an additional finding fails
    // a case just as a missing one does.
    const Case cases[] = {
        {"plain black text on the page",
         [](Node& r, UiContext&) {
             addLabel(r, "안녕하세요", {40, 40});
         },
         {}},
        {"a text past the screen's right edge",
         [](Node& r, UiContext&) {
             addLabel(r, "오른쪽으로 넘치는 긴 문장입니다", {500, 40});
         },
         {"text-cut"}},
        {"a list scrolled on past the screen's bottom",
         [](Node& r, UiContext& ui) {
             // Text inside a scroll container can be brought into view, so reaching past the edge
             // must not count as cut.
             auto& list = r.emplaceChild<ScrollContainer>(ui, 640.0f, 2000.0f);
             addLabel(list, "아래쪽 행", {40, 1130});
         },
         {}},
        {"a text wider than its fixed box",
         [](Node& r, UiContext&) {
             addLabel(r, "상자보다 훨씬 긴 글자들", {40, 40}).setWidth(60.0f);
         },
         {"text-overflow"}},
        {"a text running off its card",
         [](Node& r, UiContext&) {
             // The card spans 40 to 160 across and the text starts at 50, so it has 110 units
             // before it leaves the card.
             auto& card = r.emplaceChild<Quad>(120.0f, 60.0f, Color::fromRgb(0xDDEEFF), "card");
             card.setPosition(40, 40);
             addLabel(r, "카드 밖으로 나가는 글", {50, 50});
         },
         {"text-off-backdrop"}},
        {"two buttons on top of each other",
         [](Node& r, UiContext& ui) {
             // The first button spans x 40 to 240 and y 40 to 140, the second starts at (140, 60),
             // so they share an area of 100 x 80.
             addButton(r, ui, {40, 40, 200, 100}, "first");
             addButton(r, ui, {140, 60, 200, 100}, "second");
         },
         {"controls-overlap"}},
        {"two buttons side by side",
         [](Node& r, UiContext& ui) {
             // The first ends at x = 240, exactly where the second begins; a shared edge is not an
             // overlap.
             addButton(r, ui, {40, 40, 200, 100}, "first");
             addButton(r, ui, {240, 40, 200, 100}, "second");
         },
         {}},
        {"the dialog body's beige on white",
         [](Node& r, UiContext&) {
             addLabel(r, "연한 본문 글씨", {40, 40}, Color::fromRgb(0xAEA494));
         },
         {"contrast"}},
        {"the same hue darkened",
         [](Node& r, UiContext&) {
             // By the relative luminance formula this colour has a contrast of about 4.6 against
             // white, where the beige above has 2.46.
             addLabel(r, "진한 본문 글씨", {40, 40}, Color::fromRgb(0x7F7360));
         },
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checksOn(c.build), c.expected) << c.what;
}

TEST(ScreenCheck, MeasuresTouchTargetsWithTheirGrownArea) {
    const Build small = [](Node& r, UiContext& ui) {
        addButton(r, ui, {40, 40, 40, 40}, "small");
    };
    EXPECT_EQ(checksOn(small, 78.0f), std::vector<std::string>{"small-target"});
    const Build grown = [](Node& r, UiContext& ui) {
        // The button keeps its drawn size of 40 x 40, but its touch area grows to 90 x 90, which
        // is above the 78 asked for.
        addButton(r, ui, {100, 100, 40, 40}, "grown").setMinTouchSize({90, 90});
    };
    EXPECT_TRUE(checksOn(grown, 78.0f).empty());
}

TEST(ScreenCheck, ContrastRatioFollowsRelativeLuminance) {
    // Black on white is the upper end of the scale, (1 + 0.05) / (0 + 0.05) = 21, and two equal
    // colours give the lower end, 1.
    EXPECT_NEAR(contrastRatio(Color::fromRgb(0x000000), Color::fromRgb(0xFFFFFF)), 21.0, 1e-6);
    EXPECT_NEAR(contrastRatio(Color::fromRgb(0xAEA494), Color::fromRgb(0xFFFFFF)), 2.46, 0.01);
    EXPECT_NEAR(contrastRatio(Color::fromRgb(0x777777), Color::fromRgb(0x777777)), 1.0, 1e-6);
}

} // namespace
} // namespace engine::testing
