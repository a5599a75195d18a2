/*
 * Checks which node a point on the stage hits, and how TouchRouter delivers a touch to that node
 * from press to release. The hit test picks the target when a touch goes down; later moves and the
 * release go to that target and bubble to its parents, unless another node claims the touch, the
 * stage is blocked or the target is removed. The fixtures share one small tree, and the touch
 * tests record what two of its nodes hear.
 */
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/input/TouchRouter.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Members are initialised in declaration order, so stage must come before the nodes made in it.
// Both quads start at the origin and front is added last: (50, 50) lies in both, (150, 150) only
// in back.
struct HitTest : ::testing::Test {
    Stage stage{640, 1138};
    Node& screen = stage.emplaceChild<Node>("screen");
    Quad& back = screen.emplaceChild<Quad>(200.0f, 200.0f, Color{}, "back");
    Quad& front = screen.emplaceChild<Quad>(100.0f, 100.0f, Color{}, "front");
};

TEST_F(HitTest, FrontMostVisibleTouchableNodeWins) {
    EXPECT_EQ(stage.hitTest({50, 50}), &front);
    EXPECT_EQ(stage.hitTest({150, 150}), &back);
    EXPECT_EQ(stage.hitTest({400, 400}), &stage); // the bare stage takes what nothing else does

    front.setVisible(false);
    EXPECT_EQ(stage.hitTest({50, 50}), &back);
    front.setVisible(true);
    // An untouchable node lets the point through to whatever lies behind it, as an invisible one
    // does.
    front.setTouchable(false);
    EXPECT_EQ(stage.hitTest({50, 50}), &back);
    screen.setTouchable(false); // an untouchable parent hides its whole subtree
    EXPECT_EQ(stage.hitTest({150, 150}), &stage);
    screen.setTouchable(true);
    front.setAlpha(0.0f); // a transparent overlay still blocks
    front.setTouchable(true);
    EXPECT_EQ(stage.hitTest({50, 50}), &front);
}

TEST_F(HitTest, ClippingHidesTheCutOffPart) {
    screen.setClipRect(Rect{0, 0, 60, 60});
    EXPECT_EQ(stage.hitTest({50, 50}), &front);
    // (80, 80) is inside front's 100 x 100 area but beyond the 60 x 60 clip, so neither quad takes
    // it.
    EXPECT_EQ(stage.hitTest({80, 80}), &stage);
    EXPECT_EQ(stage.hitTest({150, 150}), &stage);
}

TEST_F(HitTest, MinimumTouchAreaGrowsAroundTheNode) {
    auto& icon = stage.emplaceChild<Quad>(40.0f, 40.0f, Color{}, "icon");
    icon.setPosition(300, 300);
    EXPECT_EQ(stage.hitTest({295, 320}), &stage);
    // Growing 40 to 90 adds (90 - 40) / 2 = 25 on each side, so the area runs from 275 to 365 on
    // both axes: 276 hits and 274 misses.
    icon.setMinTouchSize({90, 90});
    EXPECT_EQ(stage.hitTest({295, 320}), &icon); // 25 units out on each side
    EXPECT_EQ(stage.hitTest({276, 276}), &icon);
    EXPECT_EQ(stage.hitTest({274, 320}), &stage);
    // Rotation and scale are in the node's space: scaled up 3x it is already large enough.
    icon.setScale(3.0f);
    // At 3x the icon spans 120 units, more than the minimum of 90, so nothing is added and its
    // edge stays at 300. Had the 25 units been scaled too, 299 would still hit.
    EXPECT_EQ(stage.hitTest({299, 320}), &stage);
}

// The router belongs to the derived fixture, so it is built after the stage it refers to and
// destroyed before it. The listeners store copies of each TouchEvent, which can be checked once
// dispatch is over.
struct TouchTest : HitTest {
    TouchRouter router{stage};
    std::vector<TouchEvent> frontTouches;
    std::vector<TouchEvent> screenTouches;
    void SetUp() override {
        front.addEventListener(TOUCH,
                               [this](Event& e) { frontTouches.push_back(*e.payloadAs<TouchEvent>()); });
        screen.addEventListener(TOUCH,
                                [this](Event& e) { screenTouches.push_back(*e.payloadAs<TouchEvent>()); });
    }
};

TEST_F(TouchTest, TapStaysATapWithinTheSlopAndBecomesADragBeyondIt) {
    router.touchDown({50, 50});
    router.touchMove({55, 52});
    router.touchUp({55, 52});
    ASSERT_EQ(frontTouches.size(), 3u);
    EXPECT_EQ(frontTouches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(frontTouches[2].isTap());
    EXPECT_EQ(screenTouches.size(), 3u); // touches bubble

    frontTouches.clear();
    router.touchDown({50, 50});
    // A move of 40 units passes the slop, while the earlier one of 5 by 2 did not. From here
    // isDrag stays set until the touch ends.
    router.touchMove({50, 90});
    router.touchMove({50, 52}); // back near the start: still a drag
    router.touchUp({50, 52});
    ASSERT_EQ(frontTouches.size(), 4u);
    EXPECT_TRUE(frontTouches[3].isDrag);
    EXPECT_FALSE(frontTouches[3].isTap());
    // The touch stays with its target even when it leaves it.
    EXPECT_EQ(frontTouches[1].target, &front);
}

TEST_F(TouchTest, ClaimedTouchCancelsTheFirstTarget) {
    // The move reaches screen by bubbling from front, so the claim is made while that same event
    // is still being delivered.
    screen.addEventListener(TOUCH, [this](Event& e) {
        auto* touch = e.payloadAs<TouchEvent>();
        if (touch->phase == TouchPhase::Moved && touch->isDrag)
            router.claim(screen);
    });
    router.touchDown({50, 50});
    router.touchMove({50, 100});
    router.touchMove({50, 150});
    router.touchUp({50, 150});
    // Front hears the press, the move that led to the claim and then the cancel. The second move
    // and the release go to screen, which is now the target.
    ASSERT_EQ(frontTouches.size(), 3u);
    EXPECT_EQ(frontTouches.back().phase, TouchPhase::Cancelled);
    EXPECT_EQ(screenTouches.back().phase, TouchPhase::Ended);
    EXPECT_EQ(screenTouches.back().target, &screen);
}

TEST_F(TouchTest, BlockingDropsNewTouchesAndCancelsTheOneInProgress) {
    router.touchDown({50, 50});
    stage.setTouchBlocked(true);
    router.touchMove({52, 52});
    router.touchUp({52, 52});
    // Just the press and the cancel: the move and the release made while blocked add nothing.
    ASSERT_EQ(frontTouches.size(), 2u);
    EXPECT_EQ(frontTouches[1].phase, TouchPhase::Cancelled);
    router.touchDown({50, 50});
    router.touchUp({50, 50});
    EXPECT_EQ(frontTouches.size(), 2u);
    stage.setTouchBlocked(false);
    router.touchDown({50, 50});
    EXPECT_EQ(frontTouches.size(), 3u);
}

TEST_F(TouchTest, TargetDestroyedMidTouchEndsItQuietly) {
    front.addEventListener(TOUCH, [this](Event& e) {
        if (e.payloadAs<TouchEvent>()->phase == TouchPhase::Began)
            front.removeFromParentLater();
    });
    router.touchDown({50, 50});
    // The deferred removal has been carried out by the time touchDown() returns, without a step of
    // the main loop, so front must not be used from here on.
    EXPECT_EQ(screen.numChildren(), 1u);
    router.touchMove({60, 60});
    router.touchUp({60, 60});
    EXPECT_FALSE(router.isTouching());
    // Screen heard just the bubbled press. It gets no cancel for the lost target, and the later
    // move and release do not fall to it.
    EXPECT_EQ(screenTouches.size(), 1u);
}

} // namespace
} // namespace engine
