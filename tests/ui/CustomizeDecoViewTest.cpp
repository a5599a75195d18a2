// The decoration screen as a learner uses it, by taps from the profile screen, on the real
// package, a SQLite save record and a stand-in server that the tests read the item log and the
// avatar code back from: owned, for-sale and locked items, trying on, the views per tab, buying
// with gems (not enough, exactly enough, the server down), saving only what is owned, closing.
#include "src/view/CustomizeDecoView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/ToggleButton.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/ItemManager.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/BackgroundScene.h"
#include "src/component/CustomizeTopBar.h"
#include "src/component/PopUpDialog.h"
#include "src/shell/tour/PracticeHand.h"
#include "src/view/DecoItemRenderer.h"
#include "tests/ui/ItemScreensSupport.h"

namespace app::testing {
namespace {

// The order counts. A tab's number is its place in the screen's title and picture tables, and 8
// plus that number is its slot in the avatar code, so BACKGROUND, 4, is slot 12.
enum Tab { HEAD, FACE, CHEST, BACK, BACKGROUND };

// The helpers use ASSERT, which leaves only the helper itself. A test must therefore check for a
// skip or a fatal failure after open() before it touches the screen.
struct Decorations : ItemScreensFixture {
    // Builds the learner's save record, starts the app and goes to the decoration screen. The two
    // early returns keep a skipped or failed setup from tapping an app that never started.
    void open(const Learner& learner, engine::DeviceProfile profile = engine::defaultDeviceProfile()) {
        if (IsSkipped())
            return;
        start(learner, profile);
        if (HasFatalFailure())
            return;
        openFromProfile(ViewEvent::SHOW_CUSTOMIZE_DECO_VIEW, ViewID::CUSTOMIZE_DECO_VIEW);
    }

    // Finds the screen anew on every call, so nothing is held over a change of screen. Call it
    // only while the decoration screen is the active one.
    static CustomizeDecoView& view() {
        auto* screen = dynamic_cast<CustomizeDecoView*>(Root::viewControl()->navigator().activeScreen());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    static AvatarContainer& avatar() { return *Services::avatar(); }
    // Numbers count from 0 within the open tab, so item(5) is a different thing after tapTab(). A
    // number past the end throws from at().
    static DecoItemRenderer& item(int number) { return *view().items().at(static_cast<std::size_t>(number)); }

    void tapTab(Tab tab) {
        ASSERT_TRUE(ui().tap(CustomizeDecoView::TAB_PICTURES[tab]));
        ui().advance(0.5);
        ASSERT_EQ(view().tab(), tab);
    }
    void tapItem(int number) {
        ASSERT_TRUE(hand::tapInList(ui(), view().row(), item(number)));
        ui().advance(0.2);
    }
    // The visibility check comes first, so a purchase button that is hidden fails here and not
    // later as a missing dialog.
    void tapPurchase() {
        ASSERT_TRUE(view().purchaseButton().isVisible());
        ASSERT_TRUE(ui().tap(view().purchaseButton()));
        ui().advance(0.6);
    }
    // For the two buttons that end the visit, the check mark that saves and the cross that does
    // not. Both must lead to the profile.
    void tapTopButton(const char* name) {
        ASSERT_TRUE(ui().tap(name));
        ui().advance(0.6);
        ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
    }
    void checkViews(const engine::DeviceProfile& device);
    void leaveWithoutSaving(const std::function<void()>& leave);
    // With no code stored this gives an empty list, which can never equal a full avatar code in
    // the comparisons below.
    static std::vector<int> storedCode() { return LocalSaveData::avatarTypes().value_or(std::vector<int>{}); }
    // Fills slots 8 to 12 over the plain avatar's first eight, with -1 for nothing worn. For
    // example wearing(3, 2, -1, 1, -1) puts head 3 on, face 2 and back 1, and leaves the chest and
    // the scene empty.
    static std::vector<int> wearing(int head, int face, int chest, int back, int background) {
        std::vector<int> code = PLAIN_AVATAR();
        code[8] = head, code[9] = face, code[10] = chest, code[11] = back, code[12] = background;
        return code;
    }
};

TEST_F(Decorations, AnOwnedCameraShowsOwnedAndIsWornOnceSaved) {
    open({});
    if (IsSkipped() || HasFatalFailure())
        return;
    tapTab(CHEST);
    EXPECT_EQ(view().items().size(), 20u);
    EXPECT_TRUE(item(0).isOwned()) << "the first sign-in camera";
    EXPECT_FLOAT_EQ(item(0).childByName("face")->childByName("skin")->alpha(), 1.0f);
    // The row holds as many children as the tab has items, so none is left out of the scrolling
    // list and none is added twice.
    EXPECT_EQ(view().row().content().numChildren(), 20u);
    EXPECT_FALSE(item(0).isSelected()) << "nothing is worn on the chest";
    tapItem(0);
    EXPECT_EQ(avatar().decoBreast(), 0);
    EXPECT_FALSE(view().purchaseButton().isVisible());
    tapTopButton("checkButton");
    EXPECT_EQ(storedCode()[10], 0);
    // Slot 10, the chest, is the one decoration slot that is not -1. The server must hold the same
    // look as the save record.
    EXPECT_EQ(serverAvatarCode(), "0,0,0,0,0,0,0,0,-1,-1,0,-1,-1");
}

// Three outcomes meet in one save: head 5 is tried on but not owned, face 2 is owned and taken
// off, and chest 0 is owned and put on. Back 1 is never touched and must survive.
TEST_F(Decorations, SavingKeepsOwnedItemsAndClearedKindsButNotItemsOnlyTriedOn) {
    Learner learner;
    learner.avatar = wearing(3, 2, -1, 1, -1);
    learner.items = {{"decoHead", 3}, {"decoFace", 2}, {"decoBack", 1}};
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_TRUE(item(3).isSelected()) << "the head the avatar wears";
    EXPECT_EQ(item(3).status(), ItemManager::WORN);
    tapItem(5); // for sale: tried on
    EXPECT_EQ(avatar().decoHead(), 5);
    EXPECT_TRUE(view().purchaseButton().isVisible());
    tapTab(FACE);
    EXPECT_TRUE(item(2).isSelected());
    // Face 2 is worn already, so this tap takes it off. The same tap on an item not worn puts it
    // on.
    tapItem(2); // cleared
    EXPECT_EQ(avatar().decoFace(), -1);
    EXPECT_FALSE(view().purchaseButton().isVisible());
    tapTab(CHEST);
    tapItem(0); // the camera, owned
    tapTopButton("checkButton");
    // Head falls back to the stored 3 instead of becoming -1, while the cleared face does become
    // -1: the save tells an item that may not be kept from a kind that was emptied on purpose.
    const std::vector<int> saved = wearing(3, -1, 0, 1, -1);
    EXPECT_EQ(storedCode(), saved) << "head 5 was never bought";
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), saved) << "rebuilt from the stored code";
    EXPECT_EQ(serverAvatarCode(), AvatarContainer::codeText(saved));
}

TEST_F(Decorations, LockedItemsTellWhatUnlocksThemAndAreNeverTriedOn) {
    Learner learner;
    learner.avatar = wearing(3, -1, -1, -1, 2);
    learner.items = {{"decoHead", 3}, {"decoBg", 2}};
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(view().scene().background(), 2) << "the stored scene behind the avatar";
    struct Case {
        Tab tab;
        int item;
        const char* condition;
    };
    // The cases are grouped by tab, starting with the one the screen opens on. Background item 9
    // has to stay last, because the steps after the loop rely on it being the selected item.
    const Case cases[] = {
        {HEAD, 14, "Lesson2 학습완료 필요"},        {HEAD, 11, "Lesson4 학습완료 필요"},
        {HEAD, 12, "Lesson5 학습완료 필요"},        {CHEST, 5, "Lesson1 학습완료 필요"},
        {CHEST, 16, "Lesson3 학습완료 필요"},       {BACKGROUND, 0, "Stage1 3회 클리어 필요"},
        {BACKGROUND, 9, "Stage10 3회 클리어 필요"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        if (view().tab() != c.tab)
            tapTab(c.tab);
        EXPECT_TRUE(item(c.item).isLocked());
        EXPECT_TRUE(item(c.item).childByName("face")->childByName("lock")->isVisible());
        tapItem(c.item);
        EXPECT_TRUE(view().conditionCard().isVisible());
        EXPECT_EQ(view().conditionLabel().plainText(), c.condition);
        EXPECT_FALSE(view().purchaseButton().isVisible());
        const std::vector<int> code = avatar().getCurrentAvatarTypes();
        // Tapping a locked item also removes what was worn of that kind. The first case thus takes
        // off the owned head 3, and the first background case the owned scene 2.
        EXPECT_EQ(code[static_cast<std::size_t>(8 + c.tab)], -1) << "taken off";
        if (c.tab == BACKGROUND) {
            EXPECT_EQ(view().scene().background(), -1) << "the scene is cleared";
        }
    }
    tapItem(9); // selected again: cleared
    EXPECT_FALSE(view().conditionCard().isVisible());
    // Background 2 is owned, so it can be worn again after the locked ones cleared it, and no
    // condition is shown for it.
    tapItem(2);
    EXPECT_EQ(view().scene().background(), 2);
    EXPECT_FALSE(view().conditionCard().isVisible());
}

// Tab by tab: the title, the selected tab picture, and the view of the avatar.
void Decorations::checkViews(const engine::DeviceProfile& device) {
    open({}, device);
    if (IsSkipped() || HasFatalFailure())
        return;
    const bool tablet = AppSettings::isTablet;
    const auto height = static_cast<float>(AppSettings::height);
    // The screen opens on HEAD, so starting with FACE makes the first tap a real change. HEAD
    // comes again at the end to check that the close-up returns after the full views.
    for (Tab tab : {FACE, HEAD, CHEST, BACK, BACKGROUND, HEAD}) {
        SCOPED_TRACE(tab);
        tapTab(tab);
        auto* title = dynamic_cast<engine::Label*>(ui().find("tabTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->plainText(), CustomizeDecoView::TITLES[tab]);
        auto* tabButton =
            dynamic_cast<engine::ToggleButton*>(ui().find(CustomizeDecoView::TAB_PICTURES[tab]));
        ASSERT_NE(tabButton, nullptr);
        EXPECT_TRUE(tabButton->isSelected());
        const bool closeUp = tab == HEAD || tab == FACE;
        // Head and face are seen close up, at 2.0 on a phone and 1.8 on a tablet. The other tabs
        // show the avatar at 1.2 and 1.0.
        const float scale = closeUp ? (tablet ? 1.8f : 2.0f) : (tablet ? 1.0f : 1.2f);
        EXPECT_FLOAT_EQ(avatar().scaleX(), scale);
        if (!tablet) {
            EXPECT_NEAR(avatar().y(), height * (closeUp ? 0.63f : 0.42f), 0.5f);
        }
        // Never into the tabs or the title.
        EXPECT_GE(avatar().bounds(nullptr).y, CustomizeTopBar::bottom() - 1.0f);
    }
}

TEST_F(Decorations, EachTabHasItsTitleItsPictureAndItsView) {
    checkViews(engine::defaultDeviceProfile());
}

TEST_F(Decorations, OnATabletTheViewsAreSmallerAndStandClearOfTheTop) {
    checkViews(*engine::findDeviceProfile("tablet"));
}

// The price of head 5 is 500 gems, so this learner can just pay it and ends with 0.
TEST_F(Decorations, ABoughtItemIsWornOwnedAndNotForSaleAgain) {
    Learner learner;
    learner.gems = 500;
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    tapItem(5);
    tapPurchase();
    EXPECT_EQ(dialogText(), CustomizeDecoView::PURCHASE_QUESTION);
    tapDialog("confirmButton");
    // The answer is not in yet at this point. settleNetwork() below lets it arrive, and only then
    // are the gems and the item checked.
    EXPECT_FALSE(view().purchaseButton().isVisible()) << "hidden while the server answers";
    settleNetwork();
    ui().advance(0.1);
    EXPECT_EQ(LocalSaveData::gemStone(), 0);
    EXPECT_EQ(item(5).status(), ItemManager::WORN);
    EXPECT_FLOAT_EQ(item(5).childByName("face")->childByName("skin")->alpha(), 1.0f);
    EXPECT_FALSE(view().purchaseButton().isVisible());
    const auto stored = storedItems();
    // Counting to exactly 1, here and in the server's log, catches a purchase recorded twice as
    // well as one that was lost.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), ItemRecord{"decoHead", 5}), 1);
    const auto logged = serverItems();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), ItemLogEntry{"decoHead", 5}), 1);

    tapTab(FACE);
    tapTab(HEAD);
    EXPECT_TRUE(item(5).isOwned());
    EXPECT_TRUE(item(5).isSelected()) << "still worn";
    // The first tap takes the worn head off and the second puts it on again, so the save below
    // still finds 5 in slot 8.
    tapItem(5);
    tapItem(5);
    EXPECT_FALSE(view().purchaseButton().isVisible()) << "owned: not for sale";
    tapTopButton("checkButton");
    EXPECT_EQ(storedCode()[8], 5);
}

// With 499 gems the learner is one short of the price, the closest case on the refusing side.
TEST_F(Decorations, WithoutEnoughGemsNothingIsBought) {
    Learner learner;
    learner.gems = 499;
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    // Taken before the purchase, since the log may already hold entries. The later check is that
    // its length did not change.
    const std::size_t logged = serverItems().size();
    tapItem(5);
    tapPurchase();
    EXPECT_EQ(dialogText(), CustomizeDecoView::NOT_ENOUGH_GEMS_TEXT);
    EXPECT_EQ(dialog()->cancelButton(), nullptr) << "a notice, one button";
    tapDialog("confirmButton");
    EXPECT_EQ(LocalSaveData::gemStone(), 499);
    EXPECT_TRUE(item(5).isForSale());
    EXPECT_EQ(serverItems().size(), logged);
    EXPECT_EQ(avatar().decoHead(), 5) << "still tried on";
}

TEST_F(Decorations, APurchaseTheServerDoesNotConfirmTakesNothing) {
    Learner learner;
    learner.gems = 800;
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    tapTab(BACK);
    tapItem(4);
    tapPurchase();
    // The server goes down after the question is shown and before it is confirmed, so it is the
    // purchase request itself that gets no answer.
    stopServer();
    tapDialog("confirmButton");
    ASSERT_TRUE(ui().pumpUntil([] { return dialog() != nullptr; }));
    ui().advance(0.6);
    EXPECT_EQ(dialogText(), Services::SYS_TXT()["INFO_CONN"]);
    tapDialog("confirmButton");
    EXPECT_EQ(LocalSaveData::gemStone(), 800);
    // The default learner's camera is still the only stored item: nothing was granted ahead of the
    // server's answer.
    EXPECT_EQ(storedItems(), (std::vector<ItemRecord>{{"decoBreast", 0}}));
    EXPECT_TRUE(item(4).isForSale());
    EXPECT_EQ(avatar().decoBack(), 4) << "still tried on";
    EXPECT_TRUE(view().purchaseButton().isVisible()) << "the learner may try again";
}

// Items tried on in three tabs, then the screen is left by `leave`.
void Decorations::leaveWithoutSaving(const std::function<void()>& leave) {
    Learner learner;
    learner.avatar = wearing(3, -1, -1, -1, -1);
    learner.items = {{"decoHead", 3}};
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    tapItem(7);
    tapTab(FACE);
    tapItem(1);
    tapTab(BACKGROUND);
    // Head 7 and face 1 are tried on. The background tab is merely opened, so its slot stays -1.
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), wearing(7, 1, -1, -1, -1));
    leave();
    ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
    // The avatar is one object shared by the screens, so a look that was only tried on would show
    // on the profile unless leaving puts the stored one back.
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), learner.avatar);
    EXPECT_EQ(storedCode(), learner.avatar);
}

TEST_F(Decorations, TheCloseButtonRestoresTheStoredLook) {
    leaveWithoutSaving([this] { tapTopButton("closeButton"); });
}

TEST_F(Decorations, TheBackKeyRestoresTheStoredLook) {
    leaveWithoutSaving([this] {
        ui().back();
        ui().advance(0.6);
    });
}

// The learner has enough gems for the item, so the unchanged 600 shows that the back key answered
// no, and not that the purchase was refused.
TEST_F(Decorations, TheBackKeyClosesAnOpenQuestionFirst) {
    Learner learner;
    learner.gems = 600;
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    tapItem(5);
    tapPurchase();
    ASSERT_NE(dialog(), nullptr);
    ui().back();
    ui().advance(0.6);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(activeScreen(), ViewID::CUSTOMIZE_DECO_VIEW);
    EXPECT_EQ(LocalSaveData::gemStone(), 600);
}

} // namespace
} // namespace app::testing
