// The one avatar lent to the docks of the screens that show it: it moves, it is never rebuilt,
// it goes back to its keeper when the dock holding it goes, and in a screen it is a node like
// any other.
#include "src/component/AvatarDock.h"

#include "AvatarFixture.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/SkeletonClock.h"
#include "src/app/Services.h"
#include "src/component/AvatarContainer.h"

#include <gtest/gtest.h>

using app::AvatarContainer;
using app::AvatarDock;
using app::AvatarKeeper;

namespace {

struct AvatarDockTest : ::testing::Test {
    avatar_testing::AssetFolder folder;
    engine::skeleton::SkeletonClock clock;
    engine::ManualCalendar calendar;
    engine::SeededRandom random{3};
    std::unique_ptr<AvatarKeeper> keeper;
    AvatarContainer* avatar = nullptr;

    void SetUp() override {
        folder.open(avatar_testing::avatarSkeleton());
        app::Services::install({&calendar, &random});
        keeper = std::make_unique<AvatarKeeper>(std::make_unique<AvatarContainer>(*folder.store, clock));
        avatar = &keeper->avatar();
        ASSERT_TRUE(avatar->init(AvatarContainer::parseCode("0,0,0,0,0,0,0,0,-1,-1,-1,-1,-1")));
    }
    void TearDown() override {
        keeper.reset();
        app::Services::resetForTests();
    }
};

TEST_F(AvatarDockTest, TheFigureMovesToTheNewestDockAndBackToItsKeeper) {
    auto first = std::make_unique<engine::Node>("mainView");
    AvatarDock& menuDock = first->emplaceChild<AvatarDock>(keeper.get());
    EXPECT_EQ(menuDock.avatar(), avatar);
    EXPECT_EQ(avatar->parent(), &menuDock);
    avatar->setPosition(320, 700);
    avatar->setScale(1.2f);

    // The next screen takes it away from the menu, as it stands.
    auto second = std::make_unique<engine::Node>("profileView");
    AvatarDock& profileDock = second->emplaceChild<AvatarDock>(keeper.get());
    EXPECT_EQ(profileDock.avatar(), avatar) << "the same figure, not a new one";
    EXPECT_EQ(menuDock.avatar(), nullptr);
    EXPECT_EQ(menuDock.numChildren(), 0u);
    EXPECT_EQ(avatar->position(), (engine::Vec2{320, 700})) << "temporary changes stay until a rebuild";

    // A dock that no longer holds it gives nothing back; the holder's screen going returns it.
    first.reset();
    EXPECT_EQ(keeper->holder(), &profileDock);
    second.reset();
    EXPECT_EQ(keeper->holder(), nullptr);
    EXPECT_EQ(avatar->parent(), nullptr);
    EXPECT_TRUE(avatar->isBuilt()) << "kept, not destroyed with the screen";

    auto third = std::make_unique<engine::Node>("mainView");
    EXPECT_EQ(third->emplaceChild<AvatarDock>(keeper.get()).avatar(), avatar);
}

TEST_F(AvatarDockTest, InAScreenTheFigureIsPlacedMeasuredAndHitLikeAnyNode) {
    engine::Node screen("screen");
    screen.setPosition(40, 0);
    auto& dock = screen.emplaceChild<AvatarDock>(keeper.get());
    avatar->setPosition(300, 600);
    const engine::Rect before = avatar->bounds(&screen);
    ASSERT_FALSE(before.isEmpty());
    avatar->setPosition(310, 650);
    const engine::Rect inScreen = avatar->bounds(&screen);
    EXPECT_FLOAT_EQ(inScreen.x, before.x + 10);
    EXPECT_FLOAT_EQ(inScreen.y, before.y + 50);

    const engine::Vec2 centre{40 + inScreen.x + inScreen.width / 2, inScreen.y + inScreen.height / 2};
    engine::Node* hit = screen.hitTest(centre);
    ASSERT_NE(hit, nullptr);
    bool insideAvatar = false;
    for (engine::Node* n = hit; n; n = n->parent())
        insideAvatar = insideAvatar || n == avatar;
    EXPECT_TRUE(insideAvatar) << hit->describe();
    avatar->setTouchable(false);
    EXPECT_EQ(screen.hitTest(centre), nullptr) << "a screen that wants no touches on it turns them off";
    (void)dock;
}

TEST_F(AvatarDockTest, WithoutAKeeperADockStaysEmpty) {
    engine::Node screen("screen");
    EXPECT_EQ(screen.emplaceChild<AvatarDock>(nullptr).avatar(), nullptr);
    EXPECT_EQ(screen.emplaceChild<AvatarDock>().avatar(), nullptr) << "none published in Services";
}

} // namespace
