/*
 * Checks that pop-ups are centred, block what lies beneath them, stack with the latest on top and
 * report their closing. A button near the stage's corner counts the taps that get through, so a
 * count that stays at zero shows that the overlay took the touch. Panels come from open(), and
 * their close buttons remove them through the manager.
 */
#include "engine/ui/PopUpManager.h"

#include "engine/ui/Button.h"
#include "tests/unit/ui/UiFixture.h"

namespace engine::testing {
namespace {

struct PopUpTest : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        addPicture("btn_0", 200, 70);
        underneath = &add<Button>("아래", "");
        underneath->setSkins("btn_0");
        underneath->setPosition(20, 20);
        underneath->onTriggered = [this] {
            ++tapsBeneath;
        };
    }

    // A 300 x 200 panel with a close button.
    Node& open(const std::string& name) {
        auto panel = std::make_unique<Node>(name);
        panel->emplaceChild<Quad>(300.0f, 200.0f, Color{1, 1, 1, 1}, "panel");
        auto& close = panel->emplaceChild<Button>(*ui, "닫기", "");
        // The name is derived from the panel's, so a test can tap the close button of one panel
        // while another is open.
        close.setName(name + "Close");
        close.setSkins("btn_0");
        close.setPosition(50, 120);
        Node& added = popUps->addPopUp(std::move(panel));
        // The handler needs the added node, so it is set after addPopUp. The close reference is
        // still good then, because moving the unique_ptr does not move the node it owns.
        close.onTriggered = [this, &added] {
            popUps->removePopUp(added);
        };
        return added;
    }

    Button* underneath = nullptr;
    int tapsBeneath = 0;
};

TEST_F(PopUpTest, OverlayFadesToHalfBlackAndSwallowsTouchesBeneath) {
    Node& dialog = open("dialog");
    Node* overlay = popUps->findByName("popUpOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
    driver->advance(0.25);
    // The fade takes about half a second to reach 0.5, so 0.25 s in the overlay is at half of
    // that.
    EXPECT_NEAR(overlay->alpha(), 0.25f, 0.02f);
    driver->advance(0.3);
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.5f);

    Rect box = dialog.bounds(nullptr);
    // On a stage 640 wide, for example, the panel would start at (640 - 300) / 2 = 170.
    EXPECT_FLOAT_EQ(box.x, (stage().stageWidth() - 300) / 2); // centred
    EXPECT_FLOAT_EQ(box.y, (stage().stageHeight() - 200) / 2);

    driver->tapAt(centreOf(*underneath));
    EXPECT_EQ(tapsBeneath, 0);
    ASSERT_TRUE(driver->tap("dialogClose"));
    EXPECT_FALSE(popUps->isAnyOpen());
    ASSERT_TRUE(driver->tap(*underneath));
    EXPECT_EQ(tapsBeneath, 1);
}

TEST_F(PopUpTest, StackedPopUpsPutTheLastOnTopAndRemoveAllClosesEvery) {
    open("first");
    Node& second = open("second");
    EXPECT_EQ(popUps->numPopUps(), 2u);
    EXPECT_EQ(popUps->topPopUp(), &second);
    // Both panels lie in the centre: the last one is what a tap there reaches.
    EXPECT_FALSE(driver->tap("firstClose"));
    ASSERT_TRUE(driver->tap("secondClose"));
    EXPECT_EQ(popUps->numPopUps(), 1u);
    ASSERT_TRUE(driver->tap("firstClose"));
    EXPECT_FALSE(popUps->isAnyOpen());

    open("a");
    open("b");
    int closed = 0;
    // Three pop-ups are open now, but this one alone has a closing callback, hence the count of
    // one below.
    popUps->addPopUp(std::make_unique<Quad>(100.0f, 100.0f, Color{}), {.onClosed = [&] {
                         ++closed;
                     }});
    popUps->removeAllPopUps();
    EXPECT_FALSE(popUps->isAnyOpen());
    EXPECT_EQ(closed, 1);
    driver->advance(0.1);
    // No pop-up counts as open right after removeAllPopUps(), while the child nodes are counted
    // after a short advance. Zero means no overlay is left behind either.
    EXPECT_EQ(popUps->numChildren(), 0u);
    ASSERT_TRUE(driver->tap(*underneath));
    EXPECT_EQ(tapsBeneath, 1);
}

} // namespace
} // namespace engine::testing
