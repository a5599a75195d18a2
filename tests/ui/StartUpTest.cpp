// Start-up: the sequence and its order, the save record's first start, the stage, the
// background/foreground handlers and the sound service.
#include "engine/display/Image.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/ui/PopUpManager.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/LoadingContainer.h"
#include "src/component/PopUpDialog.h"
#include "src/component/SignInContainer.h"
#include "src/net/NetManager.h"
#include "src/utils/SoundManager.h"
#include "src/view/IntroView.h"
#include "tests/ui/AppFixture.h"

#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

namespace app::testing {
namespace {

// The intro must be the bottom entry of the stack, yet the cast is made on the active screen. With
// the main menu pushed above the intro the cast would give null, so call this only while the intro
// is on top.
IntroView& intro() {
    auto* screen = Root::viewControl()->navigator().stack().front() == ViewID::INTRO_VIEW
                       ? dynamic_cast<IntroView*>(Root::viewControl()->navigator().activeScreen())
                       : nullptr;
    EXPECT_NE(screen, nullptr);
    return *screen;
}

// A missing node and a hidden one both give false, so an expectation of false here does not tell
// which of the two it was.
bool shows(engine::testing::UiDriver& ui, std::string_view name) {
    auto* node = ui.find(name);
    return node && node->isVisible();
}

using StartUp = AppFixture;

// boot(false) returns while the assets are still loading, which leaves time to look at the logo
// before waitForAssets() lets the start go on to the panel.
TEST_F(StartUp, LogoWhileLoadingThenANewLearnerGetsTheSignInPanel) {
    boot(false);
    EXPECT_TRUE(shows(ui(), "logo"));
    EXPECT_FALSE(shows(ui(), "titleName"));
    EXPECT_TRUE(shows(ui(), "introBottom"));
    EXPECT_EQ(Services::toastManager(), nullptr) << "nothing styled before the assets have loaded";

    waitForAssets();
    EXPECT_FALSE(shows(ui(), "logo"));
    EXPECT_FALSE(shows(ui(), "titleName")) << "the panel takes the title's place";
    // Two seconds is longer than the wait after which a signed-in learner is taken to the main
    // menu, so still being on the intro shows that it waits for the sign-in.
    ui().advance(2.0);
    EXPECT_EQ(activeScreen(), ViewID::INTRO_VIEW);
    ASSERT_NE(intro().panel(), nullptr);
    EXPECT_EQ(intro().panel()->currentMode(), SignInContainer::Mode::Language);
    EXPECT_NE(Services::toastManager(), nullptr);
    EXPECT_NE(Services::loadingInd(), nullptr);
    EXPECT_FALSE(Services::loadingInd()->isVisible());
}

// One dialog is opened with the confirm option and one without, and a single back press has to
// close both while the intro itself stays.
TEST_F(StartUp, TheBackKeyOnTheIntroClosesEveryPopUp) {
    boot();
    PopUpDialog::show(*Services::ui(), "INFO", "하나");
    PopUpDialog::show(*Services::ui(), "INFO", "둘", PopUpDialog::ForConfirm::Yes);
    ui().advance(0.6);
    // Counting two open dialogs first makes the empty state after back prove that both were
    // closed, not that one never opened.
    ASSERT_EQ(Services::popUps()->numPopUps(), 2u);
    ui().back();
    ui().advance(0.1);
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    EXPECT_EQ(activeScreen(), ViewID::INTRO_VIEW);
}

// Checks three kinds of first value: -1 for a chapter without a score, lists of zeros or no
// elements, and entries that have no value at all until something is earned or chosen.
TEST_F(StartUp, FirstStartWritesTheDefaultsOnce) {
    boot();
    auto progress = LocalSaveData::progressStudy();
    ASSERT_TRUE(progress);
    // The sizes are asserted, not just expected, because the loops below index by them and a
    // shorter list would be read past its end.
    ASSERT_EQ(progress->size(), 5u);
    // Chapters per lesson, with the lesson's index counted from 0: index 1, the second lesson, has
    // seven and the others eight.
    const std::size_t chapters[] = {8, 7, 8, 8, 8};
    for (int lesson = 0; lesson < 5; ++lesson) {
        ASSERT_EQ((*progress)[lesson].size(), chapters[lesson]);
        for (std::size_t chapter = 0; chapter < chapters[lesson]; ++chapter)
            EXPECT_EQ(LocalSaveData::progressEntry(lesson, static_cast<int>(chapter)), -1);
    }
    EXPECT_EQ(LocalSaveData::gameClearCount(), std::vector<int>(10, 0));
    // A stored empty list is not the same as no entry. The items and rewards must hold an empty
    // list here, while the avatar, the id and the attendance date below must have no value.
    EXPECT_EQ(LocalSaveData::itemStatus(), std::vector<ItemRecord>{});
    EXPECT_EQ(LocalSaveData::rewardStatus(), std::vector<RewardRecord>{});
    EXPECT_EQ(LocalSaveData::gold(), 0);
    EXPECT_FALSE(LocalSaveData::avatarTypes());
    EXPECT_FALSE(LocalSaveData::uniqId());
    EXPECT_FALSE(LocalSaveData::attendanceDate());
}

// The record is filled before boot(), so the start meets one already in use. The values differ
// from the first-start defaults, which means a reset would show in the checks.
TEST_F(StartUp, LaterStartsNeverResetWhatTheRecordHolds) {
    useMemorySaveRecord();
    ASSERT_TRUE(LocalSaveData::setGameClearCount({3, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    ASSERT_TRUE(LocalSaveData::setProgressStudy(std::vector<std::vector<int>>{{80, 60}, {}, {}, {}, {}}));
    ASSERT_TRUE(LocalSaveData::setGold(150));
    boot();
    EXPECT_EQ(LocalSaveData::gameClearCount(), (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(LocalSaveData::progressEntry(0, 0), 80);
    EXPECT_EQ(LocalSaveData::progressEntry(0, 1), 60);
    EXPECT_EQ(LocalSaveData::gold(), 150);
    // The test never wrote this entry. A first start would have stored an empty list in it, so
    // having no value proves that the defaults were skipped as a whole and not just for the
    // entries already present.
    EXPECT_FALSE(LocalSaveData::rewardStatus()) << "no other key is written on a later start";
}

// An avatar is stored but no sign-in state. The start notes the avatar as completed in CacheData,
// yet the panel still opens at the language choice.
TEST_F(StartUp, TheIntroDecidesBeforeAStoredAvatarCounts) {
    useMemorySaveRecord();
    ASSERT_TRUE(LocalSaveData::setAvatarTypes({0, 1, 2, 3, 4, 5, 6, 7, -1, -1, -1, -1, -1}));
    boot();
    ASSERT_NE(intro().panel(), nullptr);
    EXPECT_EQ(intro().panel()->currentMode(), SignInContainer::Mode::Language);
    EXPECT_TRUE(CacheData::completedCustomizeAvt);
}

// The sign-in state, name and nation go into the record before boot(), which copies them to
// CacheData. The intro then shows its title with no panel and moves on by itself.
TEST_F(StartUp, ASignedInLearnerReachesTheMainMenuAfterASecond) {
    useMemorySaveRecord();
    ASSERT_TRUE(LocalSaveData::setSignInState(2));
    ASSERT_TRUE(LocalSaveData::setUsername("민수"));
    ASSERT_TRUE(LocalSaveData::setNationIndex(162));
    boot();
    EXPECT_TRUE(CacheData::isLogged);
    EXPECT_EQ(CacheData::username, "민수");
    EXPECT_EQ(CacheData::userNationIndex, 162);
    EXPECT_EQ(CacheData::currentSignInState, 2);
    auto* title = ui().find("titleName");
    ASSERT_NE(title, nullptr);
    // Converting the node's own pivot to stage coordinates gives the point at which the title is
    // placed, whatever its size or parent. One unit of tolerance allows for rounding.
    EXPECT_NEAR(title->localToGlobal({title->pivotX(), title->pivotY()}).y, AppSettings::height * 0.42f,
                1.0f);
    EXPECT_EQ(intro().panel(), nullptr);
    // The change is caught between two moments: 0.9 seconds in, the intro is still active, and at
    // 1.4 seconds the menu is up.
    ui().advance(0.9);
    EXPECT_EQ(activeScreen(), ViewID::INTRO_VIEW);
    ui().advance(0.5);
    // The menu is pushed above the intro and does not replace it, so the intro stays at the bottom
    // of the stack.
    EXPECT_EQ(Root::viewControl()->navigator().stack(),
              (std::vector<std::string>{ViewID::INTRO_VIEW, ViewID::MAIN_VIEW}));
}

// The shipped build keeps the learner's language; a test build forces its own at every start.
TEST_F(StartUp, TheStoredLanguageHoldsUnlessTestModeForcesTheTestLanguage) {
    // `stored` is what the record holds before the start, with nullopt leaving the entry
    // unwritten; `language` is what both the settings and the record must hold afterwards.
    struct Case {
        bool testMode;
        std::optional<std::string> stored;
        std::string language;
    };
    // The first two rows show the stored language being kept and "ko" standing in when there is
    // none. In the third, test mode replaces a stored "en" by "ko", in the record as well.
    const Case cases[] = {
        {false, "en", "en"},
        {false, std::nullopt, "ko"},
        {true, "en", "ko"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.testMode ? "test mode, " : "shipped, ") + c.stored.value_or("none"));
        // GoogleTest has already run SetUp() once for this test and will run TearDown() once at
        // the end. Calling them in this order gives each row a fresh fixture and keeps the calls
        // paired.
        TearDown();
        SetUp();
        useMemorySaveRecord();
        // Has to be set before boot(), as the language is settled during the start.
        AppSettings::testMode = c.testMode;
        if (c.stored) {
            ASSERT_TRUE(LocalSaveData::setLanguage(*c.stored));
        }
        boot();
        EXPECT_EQ(AppSettings::sysLanguage, c.language);
        EXPECT_EQ(LocalSaveData::language(), c.language);
        // Compares a real text as well as the language code, so a language that was set without
        // loading its texts would fail here.
        EXPECT_EQ(Services::SYS_TXT()["BTN_CONFIRM"], LanguagePack::TEXT(c.language)["BTN_CONFIRM"]);
    }
}

// The picture is 142 by 142 with four bytes per pixel, 80,656 bytes in all. It goes through the
// encoder into the record and must come back from the start as a texture of the same width.
TEST_F(StartUp, AStoredProfilePictureBecomesTheProfileTextureLater) {
    useMemorySaveRecord();
    engine::Pixels pixels{142, 142, std::vector<std::uint8_t>(142 * 142 * 4, 200)};
    auto png = codec.encodePng(pixels);
    ASSERT_TRUE(png);
    ASSERT_TRUE(LocalSaveData::setPicProfile(*png));
    boot();
    ASSERT_NE(CacheData::profileTexture, nullptr);
    EXPECT_EQ(CacheData::profileTexture->pixelWidth(), 142);
}

// Four bytes that form no picture. The start has to run to its end all the same and leave the
// texture null.
TEST_F(StartUp, ABrokenProfilePictureLeavesTheTextureUnset) {
    useMemorySaveRecord();
    ASSERT_TRUE(LocalSaveData::setPicProfile({1, 2, 3, 4}));
    boot();
    EXPECT_EQ(CacheData::profileTexture, nullptr);
}

// A screen and what the stage must become on it. The stage is 640 wide in every row, so the ratio
// is the screen's width over 640 and the height follows from it, within the limit on tall screens.
struct StageCase {
    engine::DeviceProfile profile;
    int height;
    bool tablet;
};

// Joins the application fixture with GoogleTest's parameter interface, which is what lets TEST_P
// use the fixture's members and GetParam() together.
struct StageSize : AppFixture, ::testing::WithParamInterface<StageCase> {};

TEST_P(StageSize, SettingsFollowTheScreen) {
    const StageCase& c = GetParam();
    boot(false, c.profile);
    EXPECT_EQ(AppSettings::width, 640);
    EXPECT_EQ(AppSettings::height, c.height);
    EXPECT_EQ(AppSettings::isTablet, c.tablet);
    // 1080 / 640 gives 1.6875 and 1536 / 640 gives 2.4. For the tall screen 2400 / 1.6875 would be
    // about 1422, above the limit of 1280; the ratio still comes from the width alone.
    EXPECT_DOUBLE_EQ(AppSettings::ratio, c.profile.width / 640.0);
}

// The last argument builds the test's name from the profile's name, as in
// Screens/StageSize.SettingsFollowTheScreen/tall. GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, StageSize,
                         ::testing::Values(StageCase{{"tall", 1080, 2400}, 1280, false}, // 20:9 is cut to 1:2
                                           StageCase{{"tablet", 1536, 2048}, 854, true}, // 853.3 rounds up
                                           StageCase{{"phone", 1080, 1920}, 1138, false}), // 1137.8 rounds up
                         [](const auto& info) { return std::string(info.param.profile.name); });

// A child process writes one progress entry and dies without any clean-up.
TEST(SaveRecord, AKilledProcessKeepsTheEntryWrittenJustBefore) {
    // Created before the fork so that parent and child use the same folder.
    TempFolder data;
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child reports through its exit code, since a failed expectation in its copy of the
        // test framework would not reach the parent. The chain stops at the first step that
        // returns false.
        bool ok = LocalSaveData::init(data.path) && LocalSaveData::applyFirstStartDefaults() &&
                  LocalSaveData::setProgressEntry(2, 3, 80) && LocalSaveData::setGameClearCount({0, 4});
        // _exit() runs no destructors and no exit handlers, so nothing can be written late. What
        // the parent reads below had to leave the child before the setters returned.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by exiting, so that is tested first; a
    // child killed by a signal fails here too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Drops the state LocalSaveData holds in this process, so that init() starts from the folder
    // the child wrote.
    LocalSaveData::resetForTests();
    ASSERT_TRUE(LocalSaveData::init(data.path));
    EXPECT_EQ(LocalSaveData::progressEntry(2, 3), 80);
    // The child stored two numbers over the ten default zeros; the list is replaced as a whole,
    // not merged.
    EXPECT_EQ(LocalSaveData::gameClearCount(), (std::vector<int>{0, 4}));
    // The same call returned true in the child, where it wrote the defaults. On a record in use it
    // returns false.
    EXPECT_FALSE(LocalSaveData::applyFirstStartDefaults()) << "the next start is not a first start";
    LocalSaveData::resetForTests();
}

// Counts the activate and deactivate callbacks, so the tests can tell that the application's own
// handlers ran besides the sound and the requests.
struct BackgroundSwitch : AppFixture {
    int activations = 0;
    int deactivations = 0;

    // The state, gold and gems must be in the record before boot(), because the start reads them.
    // The callbacks are put in place after it and capture this fixture, so they must not be called
    // once it is gone.
    void bootAs(int signInState) {
        useMemorySaveRecord();
        ASSERT_TRUE(LocalSaveData::setSignInState(signInState));
        ASSERT_TRUE(LocalSaveData::setGold(120));
        ASSERT_TRUE(LocalSaveData::setGemStone(7));
        boot();
        Services::callbackActivate = [this] {
            ++activations;
        };
        Services::callbackDeactivate = [this] {
            ++deactivations;
        };
    }

    // Cuts off everything before "/M1/", so the expectations do not depend on the server's
    // address. A URL without that part would make substr() throw, so each request in the history
    // needs it.
    [[nodiscard]] std::vector<std::string> sentPaths() const {
        std::vector<std::string> paths;
        for (const auto& sent : http->history())
            paths.push_back(sent.request.url.substr(sent.request.url.find("/M1/")));
        return paths;
    }
};

// The order matters: gold is sent first and gems second, and the bodies are then read by their
// place in the history. A clip is started beforehand so that there is sound to pause.
TEST_F(BackgroundSwitch, ASignedInRunSendsGoldAndGemsAndPausesSound) {
    bootAs(1);
    SoundManager::play("grm/ls1/ch1/0/ex1");
    device.notifyBackground();
    EXPECT_EQ(sentPaths(), (std::vector<std::string>{"/M1/setUserGold", "/M1/setUserGem"}));
    EXPECT_NE(http->history()[0].request.body.find("gold=120"), std::string::npos);
    EXPECT_NE(http->history()[1].request.body.find("gem=7"), std::string::npos);
    EXPECT_TRUE(audio->isPaused());
    EXPECT_EQ(deactivations, 1);
    EXPECT_FALSE(device.keptAwake);

    // Coming back undoes both effects of leaving: the sound goes on and the screen is kept awake
    // again.
    device.notifyForeground();
    EXPECT_FALSE(audio->isPaused());
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(device.keptAwake);
}

// The state is changed to signed in after the start, and still nothing is sent. What decides is
// the state the run began with, while the deactivate callback runs either way.
TEST_F(BackgroundSwitch, ARunThatStartedSignedOutSendsNothing) {
    bootAs(0);
    CacheData::currentSignInState = 1; // signed up during this run
    device.notifyBackground();
    EXPECT_TRUE(http->history().empty());
    EXPECT_EQ(deactivations, 1);
}

TEST_F(BackgroundSwitch, ADesktopRegistersNoHandlers) {
    // Set before boot(), since the handlers are registered during the start. On a desktop both
    // stay empty, which reads as false below.
    device.kind = engine::FormFactor::Desktop;
    bootAs(1);
    EXPECT_FALSE(device.onBackground);
    EXPECT_FALSE(device.onForeground);
}

using Sound = AppFixture;

// Starting the second clip drops the first one's callback. Finishing the current clip must
// therefore raise the second counter alone.
TEST_F(Sound, ANewClipStopsTheCurrentOneWithoutItsCompletion) {
    boot(false);
    int first = 0;
    int second = 0;
    SoundManager::play("conv/Ls1/ch1/0", [&] { ++first; });
    SoundManager::play("conv/Ls1/ch1/1", [&] { ++second; });
    // A clip's key becomes a path by adding the sound folder in front and ".mp3" behind.
    EXPECT_EQ(audio->currentClip(), install.path / "sound/conv/Ls1/ch1/1.mp3");
    ASSERT_TRUE(audio->finishCurrent());
    // A completion is given out while the application advances, not inside finishCurrent(), so a
    // short step is needed before counting.
    ui().advance(0.05);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Both clips share one counter, so a single zero covers the stopped clip and the one without a
// file. finishCurrent() returning false shows that nothing was playing in either case.
TEST_F(Sound, AClipStoppedOrMissingNeverCompletes) {
    boot(false);
    int calls = 0;
    SoundManager::play("grm/ls1/ch1/0/ex1", [&] { ++calls; });
    SoundManager::stop();
    EXPECT_FALSE(audio->finishCurrent());
    audio->setMissing(install.path / "sound/none.mp3");
    SoundManager::play("none", [&] { ++calls; });
    EXPECT_FALSE(audio->finishCurrent());
    // Gives a late completion the chance to arrive; without this step the zero could merely mean
    // that it was still waiting.
    ui().advance(0.05);
    EXPECT_EQ(calls, 0);
}

// The clip starts while the music plays, and neither ends the other: pausing the music leaves the
// clip in place, and stopping it clears the music alone.
TEST_F(Sound, TheMusicLoopsOnItsOwnChannel) {
    boot(false);
    SoundManager::playGameBgm();
    SoundManager::play("grm/ls1/ch1/0/ex1");
    SoundManager::pauseGameBgm();
    EXPECT_EQ(audio->music(), install.path / "sound/ui/bgm.mp3");
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_TRUE(audio->currentClip());
    SoundManager::stopGameBgm();
    EXPECT_FALSE(audio->music());
}

} // namespace
} // namespace app::testing

namespace app::testing {
namespace {

// The application as a desktop runs it: the built package, the SQLite record and a stand-in
// server of its own, with the client's replies typed all the way through.
TEST_F(StartUp, RunsOnThePackageTheSqliteRecordAndItsOwnStandInServer) {
    useRealServices();
    // A skip or a fatal failure inside a helper leaves just that helper, so the test has to look
    // for both and return by itself.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(LocalSaveData::setSignInState(2));
    ASSERT_TRUE(LocalSaveData::setUsername("하늘"));
    boot();
    ui().advance(1.5);
    ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    EXPECT_FALSE(std::filesystem::is_empty(saveFolder.path)) << "the record lives in SQLite";

    // Two layers: the optional stays empty until the reply arrives, and the Result inside it then
    // says whether the request succeeded.
    std::optional<engine::Result<Registration>> registered;
    Services::net().registerUser("google-77", "하늘", "ko", 162, "0,0,0,0,0,0,0,0,-1,-1,-1,-1,-1", "google",
                                 [&](engine::Result<Registration> done) { registered = std::move(done); });
    // The callback writes to a local variable by reference, so the test keeps pumping here until
    // the reply is in.
    ASSERT_TRUE(ui().pumpUntil([&] { return registered.has_value(); }));
    ASSERT_TRUE(*registered) << registered->error().message;
    NetManager::UNIQ_ID = (*registered)->uniqId;

    // Going to the background sends the balances without waiting.
    ASSERT_TRUE(LocalSaveData::setGold(1234));
    // Called directly, because a desktop registers no background handler that could be triggered.
    Root::instance()->onDeactivate();
    // Waits until no request is pending. Asking for the user earlier could overtake the balance
    // and read the old gold.
    ASSERT_TRUE(ui().pumpUntil([&] { return curl->pendingCount() == 0; }));
    // Three questions in one type: has the reply come, did the request succeed, and does the
    // server know the user. The assertion below checks the last two before the record is read.
    std::optional<engine::Result<std::optional<UserRecord>>> user;
    Services::net().getUser("google-77", [&](auto done) { user = std::move(done); });
    ASSERT_TRUE(ui().pumpUntil([&] { return user.has_value(); }));
    ASSERT_TRUE(*user && user->value()) << "the server knows the learner";
    EXPECT_EQ((*user)->value().gold, 1234);
    EXPECT_EQ((*user)->value().uniqId, *NetManager::UNIQ_ID);
}

} // namespace

// What happened to the save record is told once, with the dialog, in the interface language,
// after the start-up pictures have loaded; the readable part of the record is in use.
TEST_F(StartUp, TheLearnerIsToldOnceWhatHappenedToTheSaveRecord) {
    // `opens` tells whether the store can still be used after the statement has run; it decides
    // both the gold expected and whether the second start speaks again.
    struct Case {
        const char* name;
        const char* sql; // run on a store holding gold 10
        bool opens;
        std::string textKey;
    };
    const Case cases[] = {
        {"an entry that cannot be read", "INSERT INTO entries VALUES('itemStatus', x'0501')", true,
         "INFO_SAVE_PART_KEPT"},
        {"a store of a newer version", "PRAGMA user_version=3", false, "INFO_SAVE_NEWER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        {
            // The inner block closes the store before the file is opened through SQLite directly,
            // so the change below meets no other connection.
            auto opened = engine::SqliteKeyValueStore::open(data.path, LocalSaveData::STORE_NAME);
            ASSERT_TRUE(opened.ok());
            ASSERT_TRUE(opened->store->set("gold", 10).ok());
        }
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((data.path / "savedData.db").c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);

        // Both starts use the same folder. The first must show the dialog in either case, the
        // second only if the store still cannot be opened.
        for (int start = 0; start < 2; ++start) {
            LocalSaveData::resetForTests();
            // When the store is refused, the application runs on a record in memory, which is why
            // gold is then 0 and not the 10 in the file.
            if (!LocalSaveData::init(data.path))
                LocalSaveData::openInMemory();
            boot();
            const std::string told = Services::SYS_TXT()[c.textKey];
            ASSERT_FALSE(told.empty());
            // The search uses the first line of the message. If there is no line break, find()
            // gives npos and the whole text is taken.
            const std::string firstLine = told.substr(0, told.find('\n'));
            if (start == 0) {
                ASSERT_NE(ui().findByText(firstLine), nullptr) << ui().dumpTree();
                EXPECT_EQ(LocalSaveData::gold(), c.opens ? 10 : 0);
                ASSERT_TRUE(ui().tap("confirmButton"));
                ui().advance(0.6);
                EXPECT_FALSE(Services::popUps()->isAnyOpen());
            } else {
                EXPECT_EQ(ui().findByText(firstLine) != nullptr, !c.opens)
                    << "a mended record says nothing more; one still unreadable says so again";
            }
            // Ends this start by hand, because the fixture's own TearDown() comes after the whole
            // test and the next round needs to boot again.
            driver.reset();
            Services::resetForTests();
        }
    }
}

} // namespace app::testing
