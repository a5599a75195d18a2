/*
 * Drives buttons, toggles and check boxes with touches sent through the application and checks
 * their state, skins and callbacks. The fixture registers pictures and looks first, because the
 * controls refer to them by name. Tests tell a tap from a change made in code by the cause handed
 * to onChange. Whether a skin is shown is decided by comparing textures, and greying is judged
 * from the drawn pixels.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CheckBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/unit/ui/UiFixture.h"

#include <algorithm>

namespace engine::testing {
namespace {

struct ButtonTest : UiFixture {
    void SetUp() override {
        // The base setup has to come first: the pictures and looks below are added to what it
        // prepares.
        UiFixture::SetUp();
        addPicture("btn_up", 200, 80);
        addPicture("btn_down", 200, 80);
        addPicture("btn_back", 40, 40);
        addPicture("tab_n", 120, 60);
        addPicture("tab_s", 120, 60);
        addPicture("check_off", 30, 30);
        addPicture("check_on", 30, 30);
        // A touch area of 90 x 90 around a picture of only 40 x 40, which the back button test
        // measures.
        styles->setLook(ControlKind::Button, "style-name-back-button",
                        {.upSkin = "btn_back", .minTouchSize = {90, 90}});
        // The empty style name gives the look of a plain CheckBox, which therefore starts
        // untouchable.
        styles->setLook(ControlKind::CheckBox, "",
                        {.upSkin = "check_off", .selectedUpSkin = "check_on", .touchable = false});
    }

    // Needs a button that already has its face and skin nodes, as the casts and lookups are
    // unchecked.
    static const TexturePtr& skinOf(const Button& button) {
        return static_cast<const Image*>(button.childByName("face")->childByName("skin"))->region().texture;
    }
};

TEST_F(ButtonTest, PressShowsDownSkinAndShrinksThenTriggersOnRelease) {
    auto& button = add<Button>("확인", "");
    button.setSkins("btn_up", "btn_down");
    button.setPressedScale(0.98f);
    button.setPosition(100, 100);
    int triggered = 0;
    button.onTriggered = [&] {
        ++triggered;
    };

    // Press and release are sent separately, since a whole tap would leave no moment to look at
    // the pressed state.
    driver->app().handleInput(PointerDown{centreOf(button)});
    EXPECT_EQ(skinOf(button), pictures["btn_down"]);
    // The face inside shrinks, not the button node.
    EXPECT_FLOAT_EQ(button.childByName("face")->scaleX(), 0.98f);
    EXPECT_EQ(triggered, 0);
    driver->app().handleInput(PointerUp{centreOf(button)});
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(skinOf(button), pictures["btn_up"]);
    EXPECT_FLOAT_EQ(button.childByName("face")->scaleX(), 1.0f);
}

TEST_F(ButtonTest, ReleaseOutsideOrWhileDisabledDoesNotTrigger) {
    auto& button = add<Button>("확인", "");
    button.setSkins("btn_up", "btn_down");
    int triggered = 0;
    button.onTriggered = [&] {
        ++triggered;
    };

    // The press starts on the button but the finger lifts at (400, 600), far outside it.
    driver->drag(centreOf(button), {400, 600});
    EXPECT_EQ(triggered, 0);
    EXPECT_FALSE(button.isPressed());

    button.setEnabled(false);
    // The tap itself succeeds: a disabled button still receives the touch and only holds back its
    // trigger, unlike an untouchable node, for which the driver reports a failure.
    ASSERT_TRUE(driver->tap(button));
    EXPECT_EQ(triggered, 0);
    button.setEnabled(true);
    ASSERT_TRUE(driver->tap(button));
    EXPECT_EQ(triggered, 1);
}

// Largest spread between a pixel's channels inside a node, on the drawn stage: 0 for grey.
int colourfulness(UiDriver& driver, const Node& node) {
    auto shot = driver.app().screenshot();
    EXPECT_TRUE(shot) << shot.error().message;
    Rect b = node.bounds(nullptr);
    // The screenshot is in device pixels, so the node's corners are converted before pixels are
    // picked.
    Vec2 from = driver.app().layout().toDevice({b.x, b.y});
    Vec2 to = driver.app().layout().toDevice({b.right(), b.bottom()});
    int most = 0;
    // Clamped to the picture on both axes, so a node partly off the screen reads no pixels outside
    // the buffer.
    for (int y = std::max(0, static_cast<int>(from.y)); y < std::min(shot->height, static_cast<int>(to.y));
         ++y)
        for (int x = std::max(0, static_cast<int>(from.x)); x < std::min(shot->width, static_cast<int>(to.x));
             ++x) {
            const std::uint8_t* p = &shot->rgba[(static_cast<std::size_t>(y) * shot->width + x) * 4];
            // For the red 0xE02020 this is 224 - 32 = 192; for a grey, whose channels are equal,
            // it is 0.
            most = std::max(most, std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}));
        }
    return most;
}

TEST_F(ButtonTest, ADisabledButtonGreysItsLabelToo) {
    styles->setLook(ControlKind::Button, "red", {.text = StyledFormat{format(40, 0xE02020)}});
    // One word is coloured by a tag and the rest by the style, so greying has to reach both. Each
    // colour has a spread of 192, far from the limits of 120 and 8.
    auto& button = add<Button>("<font color='#2040E0'>다음</font> 문제", "red");
    button.setPosition(100, 100);
    Node& label = *button.labelNode();
    EXPECT_GT(colourfulness(*driver, label), 120);
    button.setEnabled(false);
    EXPECT_LT(colourfulness(*driver, label), 8);
    button.setEnabled(true);
    EXPECT_GT(colourfulness(*driver, label), 120);
}

TEST_F(ButtonTest, SmallBackButtonReactsWithinItsMinimumTouchArea) {
    auto& back = add<Button>("style-name-back-button");
    back.setPosition(200, 200); // picture 40 x 40, centred at (220, 220)
    int triggered = 0;
    back.onTriggered = [&] {
        ++triggered;
    };
    // The point (260, 180) is 40 from the centre on both axes: beyond the picture's half size of
    // 20, within the area's 45.
    driver->tapAt({220 + 40, 220 - 40}); // outside the picture, inside 90 x 90
    EXPECT_EQ(triggered, 1);
    // 50 to the side is past the 45, so the count stays at one.
    driver->tapAt({220 + 50, 220}); // outside both
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, ToggleGroupWithoutEmptySelectionKeepsOneSelected) {
    ToggleGroup group(EmptySelection::Forbidden);
    std::vector<std::pair<int, ChangeCause>> changes;
    // Set before items are added, so the selection made by the first addItem is recorded too.
    group.onChange = [&](int index, ChangeCause cause) {
        changes.emplace_back(index, cause);
    };
    std::vector<ToggleButton*> tabs;
    for (int i = 0; i < 3; ++i) {
        auto& tab = add<ToggleButton>("tab" + std::to_string(i), "");
        tab.setSkins("tab_n");
        tab.setSelectedSkins("tab_s");
        // Tabs are 120 wide and 130 apart, so none covers another's touches.
        tab.setPosition(20.0f + 130.0f * i, 100);
        group.addItem(tab);
        tabs.push_back(&tab);
    }
    EXPECT_EQ(group.selectedIndex(), 0); // the first one added
    EXPECT_EQ(skinOf(*tabs[0]), pictures["tab_s"]);

    ASSERT_TRUE(driver->tap(*tabs[2]));
    EXPECT_EQ(group.selectedIndex(), 2);
    EXPECT_FALSE(tabs[0]->isSelected());
    ASSERT_TRUE(driver->tap(*tabs[2])); // tapping the selected one keeps it
    EXPECT_TRUE(tabs[2]->isSelected());
    EXPECT_EQ(group.selectedIndex(), 2);

    group.setSelectedIndex(1);
    tabs[1]->setSelected(false); // refused: the group needs a selection
    EXPECT_TRUE(tabs[1]->isSelected());
    // One entry each for the first tab added, the tap on the third and the index set in code. The
    // repeated tap and the refused deselection change nothing and report nothing.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[1], std::make_pair(2, ChangeCause::Tap));
    EXPECT_EQ(changes[2], std::make_pair(1, ChangeCause::Code));
}

TEST_F(ButtonTest, ToggleGroupWithEmptySelectionLetsTheSelectedOneGo) {
    ToggleGroup group(EmptySelection::Allowed);
    auto& a = add<ToggleButton>("a", "");
    auto& b = add<ToggleButton>("b", "");
    a.setSkins("tab_n");
    b.setSkins("tab_n");
    b.setX(200);
    group.addItem(a);
    group.addItem(b);
    // With empty selection allowed, adding items selects none, and -1 stands for that.
    EXPECT_EQ(group.selectedIndex(), -1);
    ASSERT_TRUE(driver->tap(b));
    EXPECT_EQ(group.selectedIndex(), 1);
    // The same second tap that keeps the selection in a Forbidden group clears it here.
    ASSERT_TRUE(driver->tap(b));
    EXPECT_EQ(group.selectedIndex(), -1);
    EXPECT_FALSE(b.isSelected());
}

TEST_F(ButtonTest, LoneToggleReportsWhetherTheChangeCameFromATap) {
    auto& block = add<ToggleButton>("가요 ", "");
    block.setSkins("tab_n");
    std::vector<std::pair<bool, ChangeCause>> seen;
    block.onChange = [&](ToggleButton& t, ChangeCause cause) {
        seen.emplace_back(t.isSelected(), cause);
    };
    ASSERT_TRUE(driver->tap(block));
    block.setSelected(false);
    block.setSelected(true, ChangeCause::Code, Notify::No);
    // The last change was made with Notify::No: it leaves no entry, although the button does end
    // up selected.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(true, ChangeCause::Tap));
    EXPECT_EQ(seen[1], std::make_pair(false, ChangeCause::Code));
    EXPECT_TRUE(block.isSelected());
}

TEST_F(ButtonTest, CheckBoxTakesNoTouchesUntilMadeTouchable) {
    auto& check = add<CheckBox>("자동 로그인");
    check.setPosition(50, 50);
    // Sent to a point, because a tap on the node would fail while it is untouchable, and the test
    // wants the touch to pass without effect.
    driver->tapAt(centreOf(check));
    EXPECT_FALSE(check.isSelected());
    check.setTouchable(true);
    ASSERT_TRUE(driver->tap(check));
    EXPECT_TRUE(check.isSelected());
    EXPECT_EQ(skinOf(check), pictures["check_on"]);
}

} // namespace
} // namespace engine::testing
