// The main menu through the UI driver: its opening (avatar, buttons, profile bar, scenery), the
// first-sign-in reward and the attendance rewards, the foreground hook, the back key and the roads
// out of the menu.
#include "src/view/MainView.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/ItemManager.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardCheck.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/BackGroundManager.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ProfileBar.h"
#include "src/component/ToastManager.h"
#include "src/view/ProfileView.h"
#include "tests/ui/AppFixture.h"
#include "tests/unit/component/AvatarFixture.h"

#include <fstream>

namespace app::testing {
namespace {

// 24 × 60 × 60 × 1000 = 86,400,000, so one step of the calendar lands at the same time of the next
// day.
constexpr std::int64_t DAY_MS = 86'400'000;
// These thirteen numbers are saved before the boot and compared with the avatar's own code after
// it. The opening test also expects the idle animation pose2_0 to follow from them, so a changed
// entry may need a changed expectation there.
const std::vector<int> STORED_CODE{1, 2, 0, 3, 1, 4, 0, 2, -1, -1, -1, -1, 3};

// A null node or one that is not a label gives an empty string, because dynamic_cast turns both
// into null. A missing label therefore fails a text comparison instead of crashing the test.
std::string textOf(engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    return label ? label->plainText() : std::string();
}

// The button's picture on the stage (its label may reach past it).
engine::Rect faceBox(engine::Node* node) {
    // The node must not be null and must be a Button: the cast to a reference throws std::bad_cast
    // for another type. Callers assert the result of find() first.
    auto& button = dynamic_cast<engine::Button&>(*node);
    engine::Vec2 a = button.localToGlobal({0, 0});
    // Both corners go through localToGlobal, so the scale of the button counts. A button 200 units
    // wide at scale 0.5 gives a box 100 wide, which is what the overlap check on tablets needs.
    engine::Vec2 b = button.localToGlobal(button.size());
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Everything the menu reads is written to the install folder and the save record in SetUp, before
// anything boots. A test may change the record further and then calls open(), or boot() when it
// wants to watch the entrance itself.
struct MainMenu : AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        auto image = install.path / "image";
        for (const char* part : {"parts/skin", "parts/cloth", "parts/cape"})
            writePicture(image, part, 8, 8, 0xF0C8A0);
        // The stream is a temporary that closes at the end of this statement, so the skeleton is
        // completely on disk before a boot can read it.
        std::ofstream(install.path / "json/all_man.json") << avatar_testing::avatarSkeleton().dump();
        // The memory record must be in place before the three setters below, so that their values
        // land in it. The full disk test later makes the same store refuse writes.
        useMemorySaveRecord();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with a half-written record.
        ASSERT_TRUE(LocalSaveData::setSignInState(4));
        ASSERT_TRUE(LocalSaveData::setUsername("하늘"));
        ASSERT_TRUE(LocalSaveData::setAvatarTypes(STORED_CODE));
    }

    // Boots and waits until the menu's avatar has entered.
    void open(engine::DeviceProfile profile = engine::defaultDeviceProfile()) {
        boot(true, profile);
        ui().advance(1.0 + 0.3 + 0.35); // the intro's second, the fade, the entrance
        // A failed ASSERT leaves only this helper and the calling test runs on, so the first
        // failure reported is the one to read.
        ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
        ASSERT_TRUE(mainView().hasEntered());
    }

    // Throws std::bad_cast when another screen is active. Fetch it again after each navigation
    // instead of keeping the reference, since the menu is built anew when the learner comes back.
    MainView& mainView() { return dynamic_cast<MainView&>(*navigator().activeScreen()); }
    engine::ScreenNavigator& navigator() { return Root::viewControl()->navigator(); }
    AvatarContainer& avatar() { return *Services::avatar(); }
    // The avatar is a node of `screen`'s tree.
    bool standsIn(const engine::Node& screen) {
        // The climb starts at the avatar's parent and ends at the root, whose parent is null. An
        // avatar that is attached nowhere gives false.
        for (const engine::Node* n = avatar().parent(); n; n = n->parent())
            if (n == &screen)
                return true;
        return false;
    }

    // Returns void because ASSERT_TRUE can only be used in such a function. The node's name and
    // the driver's error go into the message, since the line reported is this one and not the
    // caller's.
    void tap(const std::string& name) {
        auto tapped = ui().tap(name);
        ASSERT_TRUE(tapped) << name << ": " << tapped.error().message;
    }

    // The kinds keep the order of the record and their repeats: a first sign-in followed by two
    // rewarded days reads 13, 14, 14. A status without a value counts as no rewards.
    [[nodiscard]] static std::vector<int> rewardKinds() {
        std::vector<int> kinds;
        // value_or returns the vector by value, so the loop keeps it alive. A loop over a
        // reference into the temporary status would dangle.
        for (const auto& record : LocalSaveData::rewardStatus().value_or(std::vector<RewardRecord>{}))
            kinds.push_back(record.type_no);
        return kinds;
    }

    [[nodiscard]] std::vector<std::string> toastTitles() {
        std::vector<std::string> titles;
        auto* toasts = Services::toastManager();
        // A hidden manager counts as showing nothing, whatever barCount() says, so the tests can
        // compare with an empty list once the toasts have gone.
        if (!toasts->isVisible())
            return titles;
        // Bars are found by their numbered names, toastBar0, toastBar1 and so on, and the titles
        // come back in that order. Each number below barCount() must have its bar in the tree,
        // because the result of find() is used unchecked.
        for (std::size_t i = 0; i < toasts->barCount(); ++i)
            titles.push_back(textOf(ui().find("toastBar" + std::to_string(i))->findByName("title")));
        return titles;
    }

    // Lets any toast shown so far hide itself.
    void waitOutToasts() {
        // Four seconds must outlast every toast on show, and the assertion catches it if they do
        // not. Tests call this so that a later toastTitles() sees only what came after.
        ui().advance(4.0);
        ASSERT_FALSE(Services::toastManager()->isVisible());
    }

    // Moves the calendar and not the UI clock. The tests follow it with notifyForeground(), which
    // is the moment the menu looks at the day again.
    void nextDay() { calendar.advanceMilliseconds(DAY_MS); }
};

// The code and the name saved in SetUp must come through a whole boot into the avatar and the
// profile bar. The stage size is read after open(), so the expected places fit the booted device.
TEST_F(MainMenu, OpeningPlacesTheStoredAvatarTheButtonsTheBarAndTheScenery) {
    open();
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    EXPECT_EQ(avatar().getCurrentAvatarTypes(), STORED_CODE) << "rebuilt from the stored code";
    EXPECT_FLOAT_EQ(avatar().x(), width / 2);
    EXPECT_FLOAT_EQ(avatar().y(), height - MainView::AVATAR_BOTTOM_GAP);
    EXPECT_FLOAT_EQ(avatar().scaleX(), AvatarContainer::SCALE);
    EXPECT_EQ(avatar().currentAniName(), "pose2_0") << "the code's idle animation keeps playing";

    // `row` is a fraction of the stage height and is compared with the middle of the button, not
    // its top. `left` tells which half of the stage that middle lies in.
    struct Place {
        const char* name;
        bool left;
        float row;
    };
    for (const Place& place : {Place{ViewEvent::SHOW_LESSON_LIST_VIEW, true, MainView::FIRST_ROW},
                               Place{ViewEvent::SHOW_GAME_STAGE_VIEW, false, MainView::FIRST_ROW},
                               Place{"btn_aboutOrvel", true, MainView::SECOND_ROW},
                               Place{ViewEvent::SHOW_COMM_VIEW, false, MainView::SECOND_ROW}}) {
        SCOPED_TRACE(place.name);
        auto* button = ui().find(place.name);
        ASSERT_NE(button, nullptr);
        engine::Rect box = faceBox(button);
        // Half a unit of slack allows for rounding on the way through the global coordinates.
        EXPECT_NEAR(box.y + box.height / 2, height * place.row, 0.5f);
        EXPECT_EQ(box.x + box.width / 2 < width / 2, place.left);
        EXPECT_GE(box.x, 0.0f);
        EXPECT_LE(box.x + box.width, width);
    }
    EXPECT_FALSE(ui().findByText("소통하기") == nullptr) << "the community text is fixed";
    EXPECT_FALSE(ui().findByText(Services::SYS_TXT()["BTN_STUDY"]) == nullptr);

    engine::Rect setting = ui().find(ViewEvent::SHOW_SETTING_VIEW)->bounds(nullptr);
    EXPECT_GT(setting.x, width / 2);
    EXPECT_LT(setting.y, height * 0.1f);

    ProfileBar& bar = *Services::profileBar();
    EXPECT_TRUE(bar.isBuilt());
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FLOAT_EQ(bar.x(), ProfileBar::SHOWN_X);
    EXPECT_EQ(textOf(ui().find("profileName")), "하늘");

    BackGroundManager& scenery = *Services::bgManager();
    EXPECT_TRUE(scenery.cloudLayer().isVisible());
    EXPECT_TRUE(scenery.bottomLayer().isVisible());
    EXPECT_FLOAT_EQ(scenery.cloudLayer().y(), height - MainView::CLOUD_FROM_BOTTOM);
}

// The clock is stopped inside the entrance, because open() only shows its end. Both the place and
// the scale must lie strictly between start and goal, which neither a jump nor a late start would
// pass.
TEST_F(MainMenu, TheAvatarEntersFromBelowAtHalfScaleAndOnlyThenIsTheDayCounted) {
    boot();
    ui().advance(1.0 + 0.15); // pushed at one second: halfway through the entrance
    ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    const float place = static_cast<float>(AppSettings::height) - MainView::AVATAR_BOTTOM_GAP;
    EXPECT_FALSE(mainView().hasEntered());
    // y grows downwards, so a larger y means the avatar is still below its place. Being less than
    // AVATAR_DROP below it shows that it has already moved.
    EXPECT_GT(avatar().y(), place);
    EXPECT_LT(avatar().y(), place + MainView::AVATAR_DROP);
    EXPECT_GT(avatar().scaleX(), AvatarContainer::SCALE / 2);
    EXPECT_LT(avatar().scaleX(), AvatarContainer::SCALE);
    // The count is 0 here and 1 after the entrance. This ties the attendance to the end of the
    // entrance and not to the push of the screen.
    EXPECT_EQ(LocalSaveData::totalAttendance(), 0);
    // 1.0 + 0.15 + 0.35 makes 1.5 seconds since the boot, by which time the entrance must be over.
    ui().advance(0.35);
    EXPECT_TRUE(mainView().hasEntered());
    EXPECT_FLOAT_EQ(avatar().y(), place);
    EXPECT_FLOAT_EQ(avatar().scaleX(), AvatarContainer::SCALE);
    EXPECT_EQ(LocalSaveData::totalAttendance(), 1);
}

// On the first day the only reward is the item: one entry in the reward record, one item, one
// toast and no gold. The second half then tries two more occasions on which the day could be
// counted again.
TEST_F(MainMenu, TheFirstOpeningAfterSignUpGrantsTheCameraOnceWithOneToast) {
    open();
    EXPECT_EQ(rewardKinds(), std::vector<int>{RewardCheck::FIRST_SIGN_IN_REWARD})
        << "and no attendance reward";
    // The record, the item store and the toast are checked separately, since a toast alone would
    // not prove that the item was kept.
    EXPECT_TRUE(Services::itemManager()->hasItem("decoBreast", 0));
    EXPECT_EQ(LocalSaveData::itemStatus()->size(), 1u);
    EXPECT_EQ(LocalSaveData::gold(), 0);
    auto& toasts = *Services::toastManager();
    ASSERT_EQ(toasts.barCount(), 1u);
    EXPECT_EQ(toastTitles(), std::vector<std::string>{"최초 로그인 보상 (카메라)"});
    auto* icon = ui().find("toastBar0")->findByName("icon");
    ASSERT_NE(icon, nullptr);
    // The icon must draw from the same texture as the item's own picture. Only the textures are
    // compared here, not the part of the texture that is shown.
    EXPECT_EQ(dynamic_cast<engine::Image&>(*icon).region().texture,
              Services::assets()->region(ItemManager::itemPicture("decoBreast", 0))->texture);
    waitOutToasts();

    // Coming back from another screen and to the foreground the same day grants nothing more.
    tap(ViewEvent::SHOW_SETTING_VIEW);
    ui().advance(0.4);
    ui().back();
    // One second covers the return to the menu and its new entrance, which take 0.3 + 0.35
    // seconds. The entrance is the first occasion for a second reward, the foreground call below
    // the other.
    ui().advance(1.0);
    ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    device.notifyForeground();
    ui().advance(0.5);
    EXPECT_EQ(rewardKinds(), std::vector<int>{RewardCheck::FIRST_SIGN_IN_REWARD});
    EXPECT_EQ(LocalSaveData::itemStatus()->size(), 1u);
    EXPECT_TRUE(toastTitles().empty());
}

TEST_F(MainMenu, ReturningToTheForegroundCountsTheDayAndRewardsItWithoutANewEntrance) {
    open();
    waitOutToasts();
    // Taken by value after the entrance has ended, so it stays fixed whatever the avatar does
    // later.
    const engine::Vec2 place = avatar().position();

    nextDay();
    device.notifyForeground();
    // Checked before the clock moves: after the 0.5 seconds below, a new entrance could already be
    // over and would leave no trace in the position.
    EXPECT_EQ(avatar().position(), place) << "no entrance on the foreground";
    EXPECT_FLOAT_EQ(avatar().scaleX(), AvatarContainer::SCALE);
    ui().advance(0.5);
    // The opening counted day one and this return counts day two. Day one gave kind 13 without
    // gold, day two adds kind 14 with 50 gold.
    EXPECT_EQ(LocalSaveData::totalAttendance(), 2);
    EXPECT_EQ(rewardKinds(), (std::vector<int>{13, 14}));
    EXPECT_EQ(LocalSaveData::gold(), 50);
    EXPECT_EQ(toastTitles(), std::vector<std::string>{"2일 출석 보상 (50G)"});
    waitOutToasts();

    // Still set under another screen; a second return the same day grants nothing.
    tap(ViewEvent::SHOW_SETTING_VIEW);
    ui().advance(0.4);
    // The calendar has not moved since the last reward, so this call must change nothing. It also
    // shows that the hook runs without harm while the settings cover the menu.
    device.notifyForeground();
    ui().advance(0.5);
    EXPECT_EQ(rewardKinds(), (std::vector<int>{13, 14}));
    nextDay();
    device.notifyForeground();
    ui().advance(0.5);
    // The third day adds a second 14 to the list: each rewarded day keeps its own entry, and none
    // replaces an earlier one.
    EXPECT_EQ(LocalSaveData::totalAttendance(), 3);
    EXPECT_EQ(rewardKinds(), (std::vector<int>{13, 14, 14}));
    // Counting the day must not bring the menu forward over the screen the learner is on.
    EXPECT_EQ(activeScreen(), ViewID::SETTING_VIEW);
}

// A full disk: the day's reward is not shown, the dialog says the record could not be written,
// and the next return to the foreground, once there is room, grants the day once.
TEST_F(MainMenu, AFullDiskShowsTheDialogInsteadOfTheRewardAndTheNextReturnGrantsItOnce) {
    open();
    waitOutToasts();
    nextDay();
    // Set only after open(), so the writes of the first day succeed and there is a known state to
    // fall back to: one day, one reward, no gold.
    memoryStore->setWriteFailure("disk full");
    device.notifyForeground();
    ui().advance(0.6);
    const std::string told = Services::SYS_TXT()[LocalSaveData::WRITE_FAILED_TEXT];
    // Only the text up to the first line break is searched for. Without a break, find returns npos
    // and substr gives the whole text, so the lookup still works.
    ASSERT_NE(ui().findByText(told.substr(0, told.find('\n'))), nullptr);
    EXPECT_TRUE(toastTitles().empty()) << "no reward shown that was not kept";
    // The count, the reward list and the gold must stay together at the values of day one. If the
    // count alone had moved to 2, the next return would take the day as done and its reward would
    // be lost.
    EXPECT_EQ(LocalSaveData::totalAttendance(), 1);
    EXPECT_EQ(rewardKinds(), std::vector<int>{13});
    EXPECT_EQ(LocalSaveData::gold(), 0);
    // The dialog is closed first, so that the isAnyOpen() check after the second try speaks of
    // that try alone.
    tap("confirmButton");
    ui().advance(0.6);

    // The calendar is left alone here: it is still the second day, so the retry takes the count
    // from 1 to 2 and grants the 50 gold that failed before.
    memoryStore->setWriteFailure(std::nullopt);
    device.notifyForeground();
    ui().advance(0.5);
    EXPECT_EQ(toastTitles(), std::vector<std::string>{"2일 출석 보상 (50G)"});
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    waitOutToasts();
    // Another return on the same day, now that the reward is kept. The count, the list and the
    // gold must not move again.
    device.notifyForeground();
    ui().advance(0.5);
    EXPECT_EQ(LocalSaveData::totalAttendance(), 2);
    EXPECT_EQ(rewardKinds(), (std::vector<int>{13, 14}));
    EXPECT_EQ(LocalSaveData::gold(), 50);
    EXPECT_TRUE(toastTitles().empty());
}

TEST_F(MainMenu, TheBackKeyClosesOpenPopUpsBeforeItAsksToQuit) {
    open();
    const std::string question = Services::SYS_TXT()["WARN_EXIT"];
    // The dialog carries another text than the quit question, so findByText can tell the two apart
    // when the first back key is pressed.
    PopUpDialog::show(*Services::ui(), "INFO", "something else");
    ui().advance(0.1);
    ui().back();
    ui().advance(0.1);
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    EXPECT_EQ(ui().findByText(question), nullptr);

    // With no pop-up left, the same key now asks the question. Cancelling must close it without a
    // quit, and a further press must be able to ask again.
    ui().back();
    ui().advance(0.1);
    ASSERT_NE(ui().findByText(question), nullptr);
    EXPECT_EQ(ui().findByText(Services::SYS_TXT()["INFO"]) == nullptr, false);
    tap("cancelButton");
    ui().advance(0.1);
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    EXPECT_EQ(device.quitCount, 0);

    ui().back();
    ui().advance(0.1);
    tap("confirmButton");
    EXPECT_EQ(device.quitCount, 1);
    // The test device only counts the quit and nothing ends here, so the stack can still be read:
    // confirming must not have popped the menu.
    EXPECT_EQ(navigator().stack(), (std::vector<std::string>{ViewID::INTRO_VIEW, ViewID::MAIN_VIEW}));
}

// `profile` is a name for findDeviceProfile, and the other two fields are what the boot on that
// device must lead to.
struct ProfileCase {
    const char* profile;
    bool tablet;
    float avatarScale;
};

// Smaller on a tablet; on every stage the rows keep their places and no two buttons touch.
TEST_F(MainMenu, OnATabletTheButtonsAndTheAvatarAreSmallerAndTheGridNeverOverlaps) {
    for (const ProfileCase& c : {ProfileCase{"phone", false, AvatarContainer::SCALE},
                                 ProfileCase{"tall", false, AvatarContainer::SCALE},
                                 ProfileCase{"tablet", true, MainView::TABLET_AVATAR_SCALE}}) {
        SCOPED_TRACE(c.profile);
        // Once a boot has left a driver, everything is started afresh: the driver goes, then the
        // services, then an empty record is installed. The sign-in state and the avatar code are
        // saved again because SetUp's values went with the old record.
        if (driver) {
            driver.reset();
            Services::resetForTests();
            LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>());
            ASSERT_TRUE(LocalSaveData::setSignInState(4));
            ASSERT_TRUE(LocalSaveData::setAvatarTypes(STORED_CODE));
        }
        auto profile = engine::findDeviceProfile(c.profile);
        ASSERT_TRUE(profile);
        open(*profile);
        EXPECT_EQ(AppSettings::isTablet, c.tablet);
        // Read inside the loop after each boot, since the stage size belongs to the profile just
        // opened.
        const auto width = static_cast<float>(AppSettings::width);
        const auto height = static_cast<float>(AppSettings::height);
        std::vector<engine::Rect> boxes;
        for (const char* name : {ViewEvent::SHOW_LESSON_LIST_VIEW, ViewEvent::SHOW_GAME_STAGE_VIEW,
                                 "btn_aboutOrvel", ViewEvent::SHOW_COMM_VIEW}) {
            auto* button = ui().find(name);
            ASSERT_NE(button, nullptr) << name;
            boxes.push_back(faceBox(button));
            // The box has already been added, so the size runs from 1 to 4: the first two names
            // belong to the first row and the last two to the second. The order of the names in
            // the list above therefore matters.
            const float row = boxes.size() <= 2 ? MainView::FIRST_ROW : MainView::SECOND_ROW;
            EXPECT_NEAR(boxes.back().y + boxes.back().height / 2, height * row, 0.5f) << name;
            EXPECT_GE(boxes.back().x, 0.0f) << name;
            EXPECT_LE(boxes.back().x + boxes.back().width, width) << name;
            EXPECT_FLOAT_EQ(button->scaleX(), c.tablet ? MainView::TABLET_BUTTON_SCALE : 1.0f) << name;
        }
        // Each pair is compared once, which makes six comparisons for four boxes. The scaled boxes
        // are used, so the tablet's smaller buttons are measured as they are shown.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_TRUE(boxes[i].intersection(boxes[j]).isEmpty()) << i << " and " << j;
        EXPECT_FLOAT_EQ(avatar().scaleX(), c.avatarScale);
        EXPECT_FLOAT_EQ(avatar().x(), width / 2);
        EXPECT_FLOAT_EQ(avatar().y(), height - MainView::AVATAR_BOTTOM_GAP);
        EXPECT_FLOAT_EQ(ui().find(ViewEvent::SHOW_SETTING_VIEW)->scaleX(), 1.0f) << "only the four";
    }
}

// What one button leads to and what it does to the shared figure and scenery. scaleThere is read
// only when the figure stays; a figure that leaves is expected at half of SCALE.
struct Road {
    const char* button;
    const char* screen;
    bool avatarLeaves;
    bool sceneryHidden;
    // The scale the figure has on the screen reached; the profile screen shows it larger.
    float scaleThere = AvatarContainer::SCALE;
};

TEST_F(MainMenu, EachButtonPushesItsScreenAndTheMenuComesBackWhole) {
    open();
    const float place = static_cast<float>(AppSettings::height) - MainView::AVATAR_BOTTOM_GAP;
    // The address is kept to show later that the service still holds the same object after each
    // return, which equal values alone could not prove.
    const AvatarContainer* figure = &avatar();
    EXPECT_TRUE(standsIn(mainView()));
    for (const Road& road :
         {Road{ViewEvent::SHOW_LESSON_LIST_VIEW, ViewID::LESSON_LIST_VIEW, true, true},
          Road{ViewEvent::SHOW_GAME_STAGE_VIEW, ViewID::GAME_STAGE_VIEW, true, true},
          Road{ViewEvent::SHOW_COMM_VIEW, ViewID::COMMUNICATION_VIEW, true, false},
          Road{ViewEvent::SHOW_SETTING_VIEW, ViewID::SETTING_VIEW, false, false},
          Road{"profileBarButton", ViewID::PROFILE_VIEW, false, true, ProfileView::AVATAR_SCALE}}) {
        SCOPED_TRACE(road.button);
        tap(road.button);
        ui().advance(0.4);
        EXPECT_EQ(navigator().stack(),
                  (std::vector<std::string>{ViewID::INTRO_VIEW, ViewID::MAIN_VIEW, road.screen}));
        // A leaving figure ends AVATAR_DROP below its place, with one unit of slack. Because the
        // outcome is compared with avatarLeaves, a figure that should stay fails the test if it
        // has dropped.
        EXPECT_EQ(avatar().y() > place + MainView::AVATAR_DROP - 1, road.avatarLeaves);
        EXPECT_FLOAT_EQ(avatar().scaleX(), road.avatarLeaves ? AvatarContainer::SCALE / 2 : road.scaleThere);
        EXPECT_EQ(!Services::bgManager()->bottomLayer().isVisible(), road.sceneryHidden);
        EXPECT_EQ(!Services::bgManager()->cloudLayer().isVisible(), road.sceneryHidden);

        ui().back();
        // The fade of 0.3 seconds and the entrance of 0.35 must both have passed, or the place and
        // the scale below would be caught on their way.
        ui().advance(0.3 + 0.35);
        ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
        EXPECT_EQ(navigator().stack(), (std::vector<std::string>{ViewID::INTRO_VIEW, ViewID::MAIN_VIEW}));
        EXPECT_EQ(&avatar(), figure) << "the one figure, never rebuilt";
        EXPECT_TRUE(standsIn(mainView())) << "the menu, built anew, takes the figure back";
        EXPECT_FLOAT_EQ(avatar().y(), place);
        EXPECT_FLOAT_EQ(avatar().scaleX(), AvatarContainer::SCALE);
        EXPECT_TRUE(Services::bgManager()->bottomLayer().isVisible());
        EXPECT_FLOAT_EQ(Services::profileBar()->x(), ProfileBar::SHOWN_X);
    }

    tap("btn_aboutOrvel");
    ui().advance(0.4);
    EXPECT_EQ(navigator().stack(), (std::vector<std::string>{ViewID::INTRO_VIEW, ViewID::MAIN_VIEW}));
    EXPECT_FLOAT_EQ(avatar().y(), place) << "the institution's button does nothing";
}

TEST_F(MainMenu, ADisposedMenuNoLongerHearsTheProfileBar) {
    open();
    // A stand-in of the settings leaves the bar in place; its tap must reach no disposed menu.
    Root::viewControl()->setScreenFactory([](const std::string& id) -> std::unique_ptr<engine::Screen> {
        if (id != ViewID::SETTING_VIEW)
            return nullptr;
        return ViewControl::makePlaceholder(*Services::ui(), id);
    });
    tap(ViewEvent::SHOW_SETTING_VIEW);
    ui().advance(0.4);
    ASSERT_EQ(activeScreen(), ViewID::SETTING_VIEW);
    tap("profileBarButton");
    ui().advance(0.4);
    // On the menu this button pushes the profile screen. A listener left behind by the disposed
    // menu would show up as a fourth name in the stack.
    EXPECT_EQ(navigator().stack(),
              (std::vector<std::string>{ViewID::INTRO_VIEW, ViewID::MAIN_VIEW, ViewID::SETTING_VIEW}));
    // The menu must have taken its listener off the bar, which outlives it. Otherwise each new
    // menu would add one more.
    EXPECT_FALSE(Services::profileBar()->hasEventListener(ProfileBar::TAB));
}

} // namespace
} // namespace app::testing
