// Avatar creation as sign-up opens it, by taps: the marked gender confirming at once, a gender
// change, the face tab that marks none, the zoom of each tab, the confirmation with "재설정" with
// and without a stored code, the back key, small toggles cleared, and closing at once.
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/ToggleButton.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/BackGroundManager.h"
#include "src/view/CustomizeAvatarView.h"
#include "tests/ui/SignInFlow.h"

namespace app::testing {
namespace {

using View = CustomizeAvatarView;

// The look a learner saved earlier. The reset has to bring back all of its values, whatever was
// changed since.
const AvatarCode STORED{1, 2, 3, 5, 1, 4, 2, 3, -1, -1, 0, -1, -1};

// The start may skip the test, and a skip inside a helper does not end the caller, so open() and
// each test ask IsSkipped() before going on.
struct CustomizeAvatar : SignInFlow {
    // Sign-up's road to avatar creation: an offline account's profile step, its avatar button.
    void open(engine::DeviceProfile profile = engine::defaultDeviceProfile()) {
        startFresh(profile);
        if (IsSkipped())
            return;
        passLanguage();
        chooseOffline();
        tap("avatarButton");
        ASSERT_EQ(activeScreen(), ViewID::CUSTOMIZE_AVT_VIEW);
    }

    // Usable only while avatar creation is the active screen; on another one the cast to a
    // reference throws.
    View& view() { return dynamic_cast<View&>(*Root::viewControl()->navigator().activeScreen()); }
    // The one avatar shared by the app's screens, so its look can still be read after the view has
    // closed.
    AvatarContainer& avatar() { return *Services::avatar(); }
    std::string choice(int value) { return "choice" + std::to_string(value); }
    // Opens a tab by its toggle at the top.
    void openTab(const char* toggle) { tap(toggle, 0.4); }
};

TEST_F(CustomizeAvatar, TheMarkedGenderConfirmsTheTabAtOnce) {
    open();
    if (IsSkipped())
        return;
    EXPECT_EQ(view().tab(), 0);
    const AvatarCode before = avatar().getCurrentAvatarTypes();
    // Makes sure the choice tapped next is the marked one. Tapping a marked choice confirms the
    // tab, tapping another applies it and stays.
    ASSERT_EQ(view().markedValue(), avatar().gender());
    EXPECT_NE(ui().find(choice(avatar().gender()))->childByName("check"), nullptr);
    tap(choice(avatar().gender()));
    EXPECT_EQ(view().tab(), 1);
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), before) << "nothing changed";
    EXPECT_EQ(view().markedValue(), avatar().hairStyle()) << "the hair tab marks the current style";
    auto* tab = dynamic_cast<engine::ToggleButton*>(ui().find("top_hair"));
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->isSelected()) << "the tab toggles follow";
}

TEST_F(CustomizeAvatar, AnotherGenderKeepsTheOutfitNumberAndDrawsAShortStyle) {
    open();
    if (IsSkipped())
        return;
    const int gender = avatar().gender();
    const int cloth = avatar().cloth();
    // Genders are 0 and 1, so one minus the current value is the other one.
    tap(choice(1 - gender));
    EXPECT_EQ(avatar().gender(), 1 - gender);
    EXPECT_EQ(avatar().cloth(), cloth);
    // The outfit number stays but indexes the other gender's list, so the figure has to be given a
    // different skin for the same number.
    const auto& outfits =
        avatar().gender() == 0 ? AvatarContainer::MAN_CLOTHES() : AvatarContainer::WOMAN_CLOTHES();
    ASSERT_NE(avatar().figure()->skeleton().skin(), nullptr);
    EXPECT_EQ(avatar().figure()->skeleton().skin()->name(), outfits[static_cast<std::size_t>(cloth)]);
    EXPECT_GE(avatar().hairStyle(), 0);
    EXPECT_LE(avatar().hairStyle(), 4) << "a drawn style is one both genders have";
    // The new gender is now the marked one, so this second tap confirms it and moves on to the
    // hair tab, which marks the style just drawn.
    tap(choice(1 - gender));
    EXPECT_EQ(view().tab(), 1);
    EXPECT_EQ(view().markedValue(), avatar().hairStyle());
}

TEST_F(CustomizeAvatar, TheFaceTabMarksNoneUntilAFaceIsChosen) {
    open();
    if (IsSkipped())
        return;
    openTab("top_face");
    EXPECT_EQ(view().tab(), 2);
    // Here -1 stands for no mark, so whichever face is tapped first can only apply and not
    // confirm.
    EXPECT_EQ(view().markedValue(), -1);
    tap(choice(3));
    EXPECT_EQ(avatar().face(), 3) << "the first tap applies";
    // The face is part of the idle animation's name: after the tap it ends in "_3", behind the
    // number of the current pose.
    EXPECT_EQ(avatar().currentIdleAniName(), "pose" + std::to_string(avatar().pose()) + "_3");
    EXPECT_EQ(view().tab(), 2);
    tap(choice(3));
    EXPECT_EQ(view().tab(), 3) << "the second confirms the tab";
}

TEST_F(CustomizeAvatar, EachTabShowsTheWholeFigureOrTheCloseUp) {
    struct Case {
        engine::DeviceProfile profile;
        float closeUp;
    };
    for (const Case& c :
         {Case{engine::defaultDeviceProfile(), 2.0f}, Case{*engine::findDeviceProfile("tablet"), 1.8f}}) {
        SCOPED_TRACE(std::string(c.profile.name));
        // Each profile needs a newly started app, so the one from the pass before is cleared away
        // first.
        startOver();
        open(c.profile);
        if (IsSkipped())
            return;
        ui().advance(0.4);
        EXPECT_FLOAT_EQ(avatar().scaleX(), View::WHOLE_SCALE);
        // The order goes from the close-ups back to the whole figure, so the scale is seen to
        // change in both directions.
        for (const auto& [toggle, scale] :
             {std::pair{"top_hair", c.closeUp}, std::pair{"top_face", c.closeUp},
              std::pair{"top_cloth", View::WHOLE_SCALE}, std::pair{"top_gender", View::WHOLE_SCALE}}) {
            openTab(toggle);
            EXPECT_FLOAT_EQ(avatar().scaleX(), scale) << toggle;
            // The head stays clear of the tabs whatever the stage's height.
            const engine::Rect figure = avatar().bounds(nullptr);
            EXPECT_GT(figure.y, ui().find("top_gender")->bounds(nullptr).y + 84) << toggle;
        }
        tap("checkButton", 0.4);
        EXPECT_FLOAT_EQ(avatar().scaleX(), View::CONFIRM_SCALE) << "the confirmation shows the whole figure";
        // Half a pixel of slack allows for rounding in the position.
        EXPECT_GE(avatar().y(), AppSettings::height * View::WHOLE_Y - 0.5f);
    }
}

TEST_F(CustomizeAvatar, ResetWithoutAStoredCodeKeepsTheLookAndStartsAgain) {
    open();
    if (IsSkipped())
        return;
    openTab("top_cloth");
    // Picks an outfit other than the current one, since tapping the marked outfit would confirm
    // the tab and change nothing.
    tap(choice(avatar().cloth() == 3 ? 2 : 3));
    const AvatarCode changed = avatar().getCurrentAvatarTypes();
    tap("checkButton");
    ASSERT_TRUE(view().isConfirming());
    EXPECT_FALSE(ui().find("customizeTopBar")->isVisible());
    tapButtonLabelled(View::RESET_TEXT);
    EXPECT_FALSE(view().isConfirming());
    EXPECT_EQ(view().tab(), 0);
    EXPECT_TRUE(ui().find("customizeTopBar")->isVisible());
    // With no stored code there is nothing to return to: the reset leads back to the first tab and
    // leaves the changed look alone.
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), changed);
}

TEST_F(CustomizeAvatar, ResetWithAStoredCodeGoesBackToIt) {
    // Does the steps of open() by hand because that helper has no way to pass the function that
    // stores the code.
    startFresh(engine::defaultDeviceProfile(), [] { ASSERT_TRUE(LocalSaveData::setAvatarTypes(STORED)); });
    if (IsSkipped())
        return;
    passLanguage();
    chooseOffline();
    tap("avatarButton");
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), STORED) << "opened on the stored code";
    // Changing the gender also draws a new hair style, so the reset has more to undo than the
    // values tapped here.
    tap(choice(1 - avatar().gender()));
    openTab("top_cloth");
    // Read after the gender change and chosen to differ from the outfit worn, so the first tap
    // applies it and the second confirms.
    const int outfit = avatar().cloth() == 0 ? 1 : 0;
    tap(choice(outfit));
    tap(choice(outfit)); // the last tab confirmed: the confirmation
    ASSERT_TRUE(view().isConfirming());
    tapButtonLabelled(View::RESET_TEXT);
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), STORED);
    EXPECT_EQ(view().tab(), 0);
}

TEST_F(CustomizeAvatar, TheBackKeyAsksToFinishAndAgainReturnsToTheTab) {
    open();
    if (IsSkipped())
        return;
    openTab("top_hair");
    tap(choice(avatar().hairStyle() == 2 ? 1 : 2)); // not the marked style, which would confirm
    const AvatarCode look = avatar().getCurrentAvatarTypes();
    ui().back();
    ui().advance(0.4);
    ASSERT_TRUE(view().isConfirming());
    // From the confirmation, back returns to the tab it was opened from, here hair, with the look
    // kept; the reset button would go to the first tab.
    ui().back();
    ui().advance(0.4);
    EXPECT_FALSE(view().isConfirming());
    EXPECT_EQ(view().tab(), 1);
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), look);
    EXPECT_TRUE(ui().find("choiceRow")->isVisible());
    // Confirm finishes: back at the profile step with the picture of that look.
    ui().back();
    ui().advance(0.4);
    tap("confirmButton");
    EXPECT_EQ(activeScreen(), ViewID::INTRO_VIEW);
    EXPECT_EQ(mode(), SignInContainer::Mode::Profile);
    EXPECT_NE(ui().find("avatarPicture"), nullptr);
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), look);
}

TEST_F(CustomizeAvatar, ClearingASmallToggleKeepsWhatItSet) {
    open();
    if (IsSkipped())
        return;
    tap("toggle2");
    EXPECT_EQ(avatar().skinColor(), 2);
    EXPECT_TRUE(ui().find("toggle2")->childByName("check")->isVisible());
    // Clearing the toggle removes only its mark. The skin colour has no empty state, so the last
    // one chosen stays until another toggle sets a new one.
    tap("toggle2");
    EXPECT_FALSE(dynamic_cast<engine::ToggleButton*>(ui().find("toggle2"))->isSelected());
    EXPECT_EQ(avatar().skinColor(), 2);
    tap("toggle0");
    EXPECT_EQ(avatar().skinColor(), 0);
}

TEST_F(CustomizeAvatar, TheCloseButtonFinishesAtOnceWithTheLookOfTheOpening) {
    open();
    if (IsSkipped())
        return;
    EXPECT_TRUE(Services::bgManager()->cloudLayer().isVisible());
    const AvatarCode opening = avatar().getCurrentAvatarTypes();
    // Set to false first, so the true found after closing can only have been written by the
    // closing itself.
    CacheData::completedCustomizeAvt = false;
    tap("closeButton", 1.0);
    EXPECT_EQ(activeScreen(), ViewID::INTRO_VIEW);
    EXPECT_TRUE(CacheData::completedCustomizeAvt);
    // Nothing was chosen before closing, so the look the view opened with is the one handed on.
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), opening);
    EXPECT_FALSE(avatar().figure()->isOnClock()) << "the avatar stands still";
    EXPECT_EQ(mode(), SignInContainer::Mode::Profile);
}

} // namespace
} // namespace app::testing
