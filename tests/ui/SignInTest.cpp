// Sign-in and registration as a learner taps through them, on the real package, a SQLite save
// record and the stand-in server: a first sign-up offline, with the Facebook stand-in and with a
// portal account; a known account restored on a second device; the checks of the profile step and
// the name rules; the close action of every step; the server down at each request.
#include "engine/platform/PngPictureCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picker.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/TextInput.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/BlockQuestionItem.h"
#include "src/component/ChoiceQuestionItem.h"
#include "src/component/LevelTestContainer.h"
#include "src/component/PopUpDialog.h"
#include "src/net/NetManager.h"
#include "src/net/NetSettings.h"
#include "src/view/IntroView.h"
#include "tests/server/ServerProcess.h"
#include "tests/ui/PracticeSupport.h"
#include "tests/ui/SignInFlow.h"

#include <fstream>
#include <iterator>

namespace app::testing {
namespace {

using Mode = SignInContainer::Mode;

constexpr int SOUTH_KOREA = 162;
constexpr int CHINA = 36;

// The account id follows from provider and name alone, so a test can ask the server about a user
// without reading the id from the application.
std::string facebookId(std::string_view name) {
    return DesktopSignInService::accountId(SignInProvider::Facebook, name);
}

engine::TextInput& input(engine::testing::UiDriver& ui, std::string_view name) {
    auto* field = dynamic_cast<engine::TextInput*>(ui.find(name));
    EXPECT_NE(field, nullptr) << name;
    return *field;
}

// Nothing of a sign-in is in the record.
void expectNoAccountStored() {
    // With nothing stored the state reads as 0, while the other three come back as empty
    // optionals.
    EXPECT_EQ(LocalSaveData::signInState(), 0);
    EXPECT_FALSE(LocalSaveData::uniqId());
    EXPECT_FALSE(LocalSaveData::username());
    EXPECT_FALSE(LocalSaveData::avatarTypes());
}

struct SignIn : SignInFlow {
    // The profile step's confirm; with a registration, until the panel has its answer.
    void create() {
        // The short settle leaves the waiting to the next line. An offline profile has no reply to
        // wait for, so that wait ends almost at once.
        tap("profileConfirm", 0.1);
        // panel() throws once the intro is gone; it can be used here because a new profile stays
        // on the intro under the level-test offer.
        waitFor([this] { return !panel().isWaiting(); });
        ui().advance(0.5);
    }

    // The level-test offer stands on top with its fixed Korean texts.
    void expectLevelTestOffer() {
        EXPECT_EQ(dialogTitle(), IntroView::OFFER_TITLE);
        EXPECT_EQ(dialogText(), IntroView::OFFER_TEXT);
        auto* offer = dynamic_cast<PopUpDialog*>(Services::popUps()->topPopUp());
        // The texts above read as empty for any pop-up of another type; this check stops the
        // helper before such a pop-up is dereferenced.
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->confirmButton().label(), IntroView::OFFER_START);
        ASSERT_NE(offer->cancelButton(), nullptr);
        EXPECT_EQ(offer->cancelButton()->label(), IntroView::OFFER_IGNORE);
    }
};

TEST_F(SignIn, OfflineSignUpStoresTheProfileAndOffersTheLevelTest) {
    startFresh();
    if (IsSkipped())
        return;
    ASSERT_EQ(mode(), Mode::Language);
    auto* language = dynamic_cast<engine::Picker*>(ui().find("languagePicker"));
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->selectedItem()->label, "한국어") << "preselected at the current language";
    passLanguage();
    ASSERT_EQ(mode(), Mode::Method);
    chooseOffline();
    ASSERT_EQ(mode(), Mode::Profile);
    fillProfile("하늘", SOUTH_KOREA);
    // Read before the confirm, so that the record is compared with what the learner chose and not
    // with something the confirm itself produced.
    const AvatarCode code = Services::avatar()->getCurrentAvatarTypes();
    create();

    expectLevelTestOffer();
    // An offline learner gets a fixed id in place of one from the server, and state 4; the online
    // sign-ups below store 1 for Facebook and 3 for the portal.
    EXPECT_EQ(LocalSaveData::uniqId(), "localuser");
    EXPECT_EQ(NetManager::UNIQ_ID, "localuser");
    EXPECT_EQ(LocalSaveData::signInState(), 4);
    EXPECT_EQ(LocalSaveData::username(), "하늘");
    EXPECT_EQ(LocalSaveData::nationIndex(), SOUTH_KOREA);
    EXPECT_EQ(LocalSaveData::language(), "ko");
    EXPECT_EQ(LocalSaveData::avatarTypes(), code);
    auto picture = LocalSaveData::picProfile();
    ASSERT_TRUE(picture);
    auto pixels = engine::PngPictureCodec{}.decodePng(*picture);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 142);
    EXPECT_EQ(pixels->height, 142);
    // Pixels are four bytes each with alpha last, so index 3 is the alpha of the first pixel,
    // which lies in a corner outside the circle.
    EXPECT_EQ(pixels->rgba[3], 0) << "the corner is transparent";
    EXPECT_EQ(Services::avatar()->mask(), nullptr) << "the circle is off the avatar once signed in";

    tap("cancelButton", 1.0); // "무시"
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    // The next start goes to the main menu by itself.
    shutDown();
    // The same save folder is opened again, so this start depends on what the sign-up really wrote
    // to disk and not on values left in memory.
    useSqliteSaveRecord();
    boot();
    ui().advance(1.5);
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

TEST_F(SignIn, FacebookSignUpRegistersAndTheLevelTestEndsOnTheMainMenu) {
    startFresh();
    if (IsSkipped())
        return;
    passLanguage();
    signInWith("facebookButton", "Minsu");
    ASSERT_EQ(mode(), Mode::Profile) << "no account yet";
    EXPECT_EQ(input(ui(), "nameInput").text(), "Minsu") << "the provider's name fills the field";
    // No name is typed in this test: the registration has to take the provider's name from the
    // untouched field.
    makeAvatar();
    pickNation(CHINA);
    create();
    expectLevelTestOffer();

    const nlohmann::json user = serverUser(facebookId("Minsu"));
    EXPECT_EQ(user.value("uname", ""), "Minsu");
    // The "?" stands in when the server sends no id, so a missing id cannot pass as equal to an
    // empty one.
    EXPECT_EQ(LocalSaveData::uniqId(), user.value("uniq_id", "?"));
    EXPECT_EQ(NetManager::UNIQ_ID, user.value("uniq_id", "?"));
    EXPECT_EQ(LocalSaveData::signInState(), 1);
    EXPECT_EQ(nationCodeOf(user["unation"]), CHINA);
    EXPECT_EQ(user.value("avt_code", ""), AvatarContainer::codeText(*LocalSaveData::avatarTypes()));

    // "시작": the test, answered; "완료" ends at the main menu with nothing left open.
    tap("confirmButton");
    // The offer's confirm puts the test on top of the pop-ups; the cast gives null if the offer is
    // still there, and the ASSERT ends the test.
    auto* test = dynamic_cast<LevelTestContainer*>(Services::popUps()->topPopUp());
    ASSERT_NE(test, nullptr);
    // Questions are answered by type, choices first and then blocks, all correctly. The check
    // button is tapped after both loops, when no question is left open.
    for (auto* question : nodesOf<ChoiceQuestionItem>(test->list()))
        ASSERT_TRUE(hand::answer(ui(), test->list(), *question, hand::Answer::Right));
    for (auto* question : nodesOf<BlockQuestionItem>(test->list()))
        ASSERT_TRUE(hand::answer(ui(), test->list(), *question, hand::Answer::Right));
    ui().advance(0.4);
    ASSERT_TRUE(ui().tap(test->checkButton()));
    ui().advance(0.8);
    // The closing button is found by its label, since the test's own pop-up and its result could
    // both be on the stage at this moment.
    tapButtonLabelled(LevelTestContainer::COMPLETE_TEXT, 1.0);
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

TEST_F(SignIn, PortalSignUpChecksTheLoginAndKeepsNoPassword) {
    const std::string id = "dasom.learner";
    // The slash and the question mark have a meaning inside a URL, so this password passes the
    // login just when it reaches the server exactly as typed.
    const std::string password = "right/pass?word";
    startFresh(engine::defaultDeviceProfile(), [&] {
        auto added = server::testing::runServerCommand(
            {"add-portal-user", id, "--data", serverData.path.string()}, password + "\n");
        // This ASSERT leaves the lambda alone. If the account could not be added, startFresh still
        // goes on and the failure is already on record.
        ASSERT_EQ(added.status, 0);
    });
    if (IsSkipped())
        return;
    passLanguage();
    tap("portalButton");
    ASSERT_EQ(mode(), Mode::Portal);
    // Both fields are empty here, and the notice is the same one a wrong password gets further
    // down.
    tap("portalLogin");
    expectNotice("INFO_ID_PW");

    typeInto("portalId", id);
    typeInto("portalPassword", "wrong");
    EXPECT_EQ(input(ui(), "portalPassword").textLabel().plainText().find("wrong"), std::string::npos)
        << "shown masked";
    // The driver is used directly because the tap helper would let 0.6 seconds pass. A single
    // frame of a sixtieth of a second catches the panel while the login is still on its way.
    ASSERT_TRUE(ui().tap("portalLogin"));
    ui().advance(1.0 / 60);
    EXPECT_TRUE(panel().isWaiting());
    EXPECT_TRUE(ui().find("closeButton")->isTouchable() && ui().find("content")->isTouchable())
        << "the portal login leaves the panel usable";
    waitFor([this] { return !panel().isWaiting(); });
    expectNotice("INFO_ID_PW");

    // The step again, its fields empty: the right password passes to the look-up.
    // The homepage button opens the portal's home page.
    tap("portalHomepage");
    // The test device notes the address instead of opening a browser; the size is checked before
    // the first entry is read.
    ASSERT_EQ(device.openedUrls.size(), 1u);
    EXPECT_EQ(device.openedUrls[0], NetSettings::URL_OV_HOME());
    tap("closeButton");
    tap("portalButton");
    // Typing adds to what a field holds, so this login can succeed only if nothing of the failed
    // attempt is left in either field.
    typeInto("portalId", id);
    typeInto("portalPassword", password);
    tap("portalLogin", 0.1);
    // Two requests follow each other, the login and then the look-up. Waiting for the step they
    // lead to avoids stopping in a gap between them.
    waitFor([this] { return mode() == Mode::Profile; });
    // For a portal account the typed id is itself the sign-in id, which is why serverUser(id)
    // finds the user below.
    EXPECT_EQ(CacheData::userId, id);
    fillProfile("다솜", SOUTH_KOREA);
    create();
    expectLevelTestOffer();
    EXPECT_EQ(LocalSaveData::signInState(), 3);
    EXPECT_EQ(LocalSaveData::uniqId(), serverUser(id).value("uniq_id", "?"));

    // The password is in neither the run's state nor the record.
    for (const auto& text : {CacheData::userId.value_or(""), CacheData::username.value_or(""),
                             LocalSaveData::username().value_or(""), LocalSaveData::uniqId().value_or("")})
        EXPECT_EQ(text.find(password), std::string::npos);
    const std::string record = [&] {
        // The database file is read as raw bytes, so the password would be found under whatever
        // key it had been stored.
        std::ifstream file(saveFolder.path / "savedData.db", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    EXPECT_EQ(record.find(password), std::string::npos);
}

TEST_F(SignIn, AKnownAccountIsRestoredOnASecondDevice) {
    startFresh();
    if (IsSkipped())
        return;
    // The first device: sign-up, the first main menu (its camera reward and item are logged), and
    // progress, a game result and balances as play would send them.
    passLanguage();
    signInWith("facebookButton", "Jisu");
    makeAvatar();
    pickNation(SOUTH_KOREA);
    create();
    tap("cancelButton", 2.0);
    ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    // Copied now, because the record is about to be replaced by that of the second device.
    const std::string uniqId = *LocalSaveData::uniqId();
    const AvatarCode code = *LocalSaveData::avatarTypes();
    int answered = 0;
    // Counts replies whatever their status. That the values really arrived is shown by the second
    // device reading them back.
    auto count = [&answered](engine::Status) {
        ++answered;
    };
    // Lesson 2 with seven chapters: 80 for the first, 100 for the third, -1 for the rest. Calls
    // count lessons from one, the record from zero, so this returns below as index 1.
    Services::net().setUserProgress(2, "80,-1,100,-1,-1,-1,-1", count);
    Services::net().setUserGameData(1, 3, count);
    Services::net().setUserGold(750, count);
    Services::net().setUserGem(12, count);
    Services::net().setUserLang("en", count);
    waitFor([&] { return answered == 5; });
    // The main menu logs its reward and item on its own, outside the five counted calls, so the
    // server is asked until it has one of each.
    waitFor([&] {
        return serverAsk("/M1/getRewardLog", uniqId).size() == 1 &&
               serverAsk("/M1/getUserItemLog", uniqId).size() == 1;
    });

    // The second device: a fresh record that already holds some practice of lesson 1.
    shutDown();
    TempFolder secondDevice;
    ASSERT_TRUE(LocalSaveData::init(secondDevice.path));
    // Lesson 1 starts with 50 in its first chapter. The server holds no progress for that lesson,
    // so the 50 must outlive the restore.
    ASSERT_TRUE(LocalSaveData::setProgressStudy(std::vector<std::vector<int>>{
        {50, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1}, {}, {}, {}}));
    boot();
    ui().advance(0.5);
    passLanguage();
    signInWith("facebookButton", "Jisu");
    // The progress and the game results come after the sign-in; the clock stands meanwhile.
    waitFor([&] {
        // Game results and progress are separate replies, so both are awaited: 3 clears of the
        // first game, and 80 in the first chapter of lesson 2.
        return (*LocalSaveData::gameClearCount())[0] == 3 && LocalSaveData::progressEntry(1, 0) == 80;
    });
    EXPECT_TRUE(CacheData::registeredUser);
    EXPECT_FALSE(Services::popUps()->isAnyOpen()) << "no level-test offer";

    EXPECT_EQ(LocalSaveData::uniqId(), uniqId);
    EXPECT_EQ(LocalSaveData::signInState(), 1);
    EXPECT_EQ(LocalSaveData::username(), "Jisu");
    EXPECT_EQ(LocalSaveData::nationIndex(), SOUTH_KOREA);
    // "en" was sent by the first device, while this device passed the language step in Korean; the
    // server's value wins in the record.
    EXPECT_EQ(LocalSaveData::language(), "en");
    EXPECT_EQ(AppSettings::sysLanguage, "en");
    EXPECT_EQ(Services::SYS_TXT()["BTN_CONFIRM"], LanguagePack::TEXT("ko")["BTN_CONFIRM"])
        << "the texts stay in the first step's language until the next start";
    EXPECT_EQ(LocalSaveData::gold(), 750);
    EXPECT_EQ(LocalSaveData::gemStone(), 12);
    EXPECT_EQ(LocalSaveData::avatarTypes(), code);
    EXPECT_EQ(Services::avatar()->getCurrentAvatarTypes(), code);
    ASSERT_TRUE(LocalSaveData::picProfile());
    EXPECT_TRUE(engine::PngPictureCodec{}.decodePng(*LocalSaveData::picProfile()));
    auto rewards = LocalSaveData::rewardStatus();
    ASSERT_TRUE(rewards);
    ASSERT_EQ(rewards->size(), 1u);
    EXPECT_EQ((*rewards)[0].type_no, 13);
    // The type number is an index into the reward table, so the other fields are compared with row
    // 13 of that table instead of with written-out texts.
    EXPECT_EQ((*rewards)[0].type, RewardManager::DATA()[13].type);
    EXPECT_EQ((*rewards)[0].sub, RewardManager::DATA()[13].sub);
    // The time depends on when the test runs, so it is merely required to be set.
    EXPECT_GT((*rewards)[0].time, 0);
    EXPECT_EQ(LocalSaveData::itemStatus(), (std::vector<ItemRecord>{{"decoBreast", 0}}));
    // Lesson 2 as the server sent it, its scores as texts; lesson 1, "0" on the server, kept.
    auto progress = LocalSaveData::progressStudy();
    ASSERT_TRUE(progress);
    ASSERT_EQ((*progress)[1].size(), 7u);
    // The raw entry stays the text the server sent, while progressEntry gives the same score as a
    // number; the wait above relied on that.
    EXPECT_EQ((*progress)[1][0], engine::Value(std::string("80")));
    EXPECT_EQ(LocalSaveData::progressEntry(1, 2), 100);
    // Of 80,-1,100,-1,-1,-1,-1 two entries hold a score, hence two completed chapters.
    EXPECT_EQ(LocalSaveData::completedChapters(1), 2);
    EXPECT_EQ(LocalSaveData::progressEntry(0, 0), 50);
    EXPECT_EQ(*LocalSaveData::gameClearCount(), (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Without a profile step, on to the main menu.
    ui().advance(1.0);
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

TEST_F(SignIn, TheProfileStepChecksAvatarNameAndNationInThatOrder) {
    startFresh();
    if (IsSkipped())
        return;
    passLanguage();
    chooseOffline();
    // Nothing is filled in yet, so all three things are missing and the notice shows which is
    // checked first. Each later confirm has one gap less.
    tap("profileConfirm");
    expectNotice("INFO_AVT");
    makeAvatar();
    tap("profileConfirm");
    expectNotice("INFO_NAME");
    // One character is too short a name, so it gets the same notice as an empty field.
    typeInto("nameInput", "가");
    tap("profileConfirm");
    expectNotice("INFO_NAME");
    // Added to the "가" already there, this makes "가나"; the name now passes and the nation is the
    // one thing left.
    typeInto("nameInput", "나");
    tap("profileConfirm");
    expectNotice("INFO_NATION");
    // Four confirms have been refused by now, and none may have left part of a profile behind.
    expectNoAccountStored();
    pickNation(1);
    EXPECT_EQ(CacheData::userNationIndex, 1) << "the first row is code 1";
    // A second pick replaces the first. Code 195 is row 194, far down the list, so the row has to
    // be scrolled into view before it can be tapped.
    pickNation(195);
    EXPECT_EQ(CacheData::userNationIndex, 195);
    create();
    EXPECT_EQ(LocalSaveData::username(), "가나") << "two characters pass";
    EXPECT_EQ(LocalSaveData::nationIndex(), 195);
}

// In EUC-KR a Korean syllable, an ideograph or a kana takes two bytes and a plain letter or sign
// one. Eight syllables make exactly 16; the last case has five wide characters and five signs, 15
// bytes, and is kept whole.
TEST_F(SignIn, NamesHoldSixteenEucKrBytesOfTheAllowedCharacters) {
    startFresh();
    if (IsSkipped())
        return;
    passLanguage();
    chooseOffline();
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"가나다라마바사아자", "가나다라마바사아"}, // a ninth syllable is removed again
        {"abcdefghijklmnopq", "abcdefghijklmnop"},  // the 17th letter is refused
        {"abc가나다라마바사", "abc가나다라마바"},   // 3 + 14 bytes: the last goes
        {"A b!c?", "Abc"},                          // no space, no other signs
        {"漢字テスト-._()", "漢字テスト-._()"},     // ideographs, kana and the five signs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Typing adds to the field, so it is emptied first; otherwise the bytes of the case before
        // would count against this one.
        input(ui(), "nameInput").setText("");
        typeInto("nameInput", c.typed);
        EXPECT_EQ(input(ui(), "nameInput").text(), c.kept);
    }
}

TEST_F(SignIn, AProvidersNameStandsUntilTheLearnerEditsIt) {
    startFresh();
    if (IsSkipped())
        return;
    passLanguage();
    // 23 bytes with spaces in it: typed by hand, it would break both the length limit and the rule
    // on characters.
    const std::string given = "Kim Minsu Lee Park Choi";
    signInWith("googleButton", given);
    EXPECT_EQ(input(ui(), "nameInput").text(), given) << "not filtered nor cut while untouched";
    // A refused letter is not an edit: the long name must come through it unchanged.
    typeInto("nameInput", "x");
    EXPECT_EQ(input(ui(), "nameInput").text(), given) << "the field is full: the letter is refused";
    tap("nameInput", 0.1);
    ui().key(engine::Key::Backspace);
    ui().advance(0.1);
    // Backspace alone would leave 22 bytes. The edit brings in the limit, and "Kim Minsu Lee Pa"
    // is 4 + 6 + 4 + 2 = 16 bytes, its spaces kept.
    EXPECT_EQ(input(ui(), "nameInput").text(), "Kim Minsu Lee Pa") << "an edit cuts it to 16 bytes";
}

TEST_F(SignIn, EveryStepHasItsCloseAction) {
    startFresh();
    if (IsSkipped())
        return;
    // The first step asks before it quits.
    tap("closeButton");
    EXPECT_EQ(dialogText(), Services::SYS_TXT()["WARN_CANCEL_SIGN"]);
    tap("cancelButton");
    EXPECT_EQ(mode(), Mode::Language);
    // The test device counts requests to quit instead of ending the process, so the test can go on
    // after one.
    EXPECT_EQ(device.quitCount, 0);

    passLanguage();
    tap("closeButton");
    EXPECT_EQ(mode(), Mode::Language) << "the method step goes back to the language";
    passLanguage();
    tap("portalButton");
    tap("closeButton");
    EXPECT_EQ(mode(), Mode::Method) << "the portal step goes back to the methods";
    // Leaving the portal step keeps its state 3, unlike the offline profile below, which goes back
    // to 0.
    EXPECT_EQ(CacheData::currentSignInState, 3);

    // The offline profile goes back to the methods, signed in with nothing.
    chooseOffline();
    ui().back(); // the back key runs the same close action
    ui().advance(0.6);
    EXPECT_EQ(mode(), Mode::Method);
    EXPECT_EQ(CacheData::currentSignInState, 0);

    // An online account's profile step asks before it quits; confirm quits.
    signInWith("facebookButton", "Hana");
    ASSERT_EQ(mode(), Mode::Profile);
    tap("closeButton");
    EXPECT_EQ(dialogText(), Services::SYS_TXT()["WARN_CANCEL_SIGN"]);
    tap("confirmButton");
    EXPECT_EQ(device.quitCount, 1);
    expectNoAccountStored();
}

TEST_F(SignIn, AProviderThatRefusesIsToldAndForgotten) {
    startFresh();
    if (IsSkipped())
        return;
    passLanguage();
    // signInWith is not used here, because it types a name and confirms; this test needs the name
    // pop-up left open to cancel it.
    tap("googleButton");
    tap("cancelButton"); // the provider's page closed
    expectNotice("INFO_CONN");
    // The provider chosen a moment ago must be cleared again, so that the next method starts from
    // nothing.
    EXPECT_EQ(CacheData::currentSignInState, 0);
    EXPECT_EQ(mode(), Mode::Method);
}

TEST_F(SignIn, OnIosTheFirstStepCannotBeClosed) {
    // Set before startFresh, because the platform is worked out from it during the start.
    device.manufacturerText = "Apple iOS";
    startFresh();
    if (IsSkipped())
        return;
    EXPECT_TRUE(AppSettings::isIOS);
    // The button is hidden and not removed, so the search still finds it on this step.
    EXPECT_FALSE(ui().find("closeButton")->isVisible());
    passLanguage();
    EXPECT_TRUE(ui().find("closeButton")->isVisible()) << "the later steps close as elsewhere";
}

// Each case splits its taps in two: reach brings the panel to the point just before the request,
// and send sets the request off once the server is gone. The last field is the step the panel must
// still show afterwards.
TEST_F(SignIn, ADownServerNeverLeavesThePanelBusyNorHalfSaved) {
    struct Case {
        const char* request;
        std::function<void(SignIn&)> reach; // up to just before the request
        std::function<void(SignIn&)> send;
        Mode stays;
    };
    const std::vector<Case> cases = {
        {"getUser", [](SignIn&) {}, [](SignIn& t) { t.signInWith("facebookButton", "Duri"); }, Mode::Method},
        {"portal login",
         [](SignIn& t) {
             t.tap("portalButton");
             t.typeInto("portalId", "someone");
             t.typeInto("portalPassword", "secret");
         },
         [](SignIn& t) {
             t.tap("portalLogin", 0.1);
             t.waitFor([&t] { return !t.panel().isWaiting(); });
         },
         Mode::Portal},
        {"registerUser",
         [](SignIn& t) {
             t.signInWith("facebookButton", "Seri");
             t.fillProfile("세리", SOUTH_KOREA);
         },
         [](SignIn& t) { t.create(); }, Mode::Profile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // Each round begins with a new application, server and record, so what one case leaves
        // behind cannot help or hinder the next.
        startOver();
        startFresh();
        if (IsSkipped())
            return;
        passLanguage();
        c.reach(*this);
        // Stopped between the two halves, because registerUser needs its earlier look-up answered
        // before it can be reached at all.
        stopServer();
        c.send(*this);
        // The notice is checked and confirmed first, since an open pop-up would itself affect what
        // can be touched in the checks below.
        expectNotice("INFO_CONN");
        EXPECT_FALSE(panel().isWaiting());
        EXPECT_TRUE(ui().find("content")->isTouchable()) << "the panel takes touches again";
        EXPECT_FALSE(ui().find("panelSpinner")->isVisible()) << "no spinner left";
        EXPECT_FALSE(ui().stage().isTouchBlocked());
        EXPECT_EQ(mode(), c.stays);
        expectNoAccountStored();
    }
    // Back up, the same request goes through.
    restartServer();
    // The loop ends on the registerUser case with its profile still filled in, so one more confirm
    // repeats the request. That case must stay last in the table for this to work.
    create();
    EXPECT_EQ(LocalSaveData::signInState(), 1);
}

// A server (or portal) that answers with something other than JSON is told as no connection.
TEST_F(SignIn, AReplyThatIsNotJsonIsToldAsNoConnection) {
    struct Case {
        const char* request;
        std::function<void(SignIn&)> send;
        Mode stays;
    };
    const std::vector<Case> cases = {
        {"getUser",
         [](SignIn& t) {
             // The steps of signInWith are written out here, because that helper waits for an
             // answer and the answer is given by hand after send returns.
             t.tap("facebookButton");
             t.typeInto("promptName", "Duri");
             t.tap("confirmButton");
         },
         Mode::Method},
        {"portal login",
         [](SignIn& t) {
             t.tap("portalButton");
             t.typeInto("portalId", "someone");
             t.typeInto("portalPassword", "secret");
             t.tap("portalLogin");
         },
         Mode::Portal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        startOver();
        usePackage();
        if (IsSkipped())
            return;
        useDesktopSignIn();
        boot();
        ui().advance(0.5);
        passLanguage();
        c.send(*this);
        auto request = http->lastPending();
        // With no request pending there is no id to answer, so the test ends here if the taps sent
        // nothing.
        ASSERT_TRUE(request);
        // The answer arrives as a reply with a body, so the failure comes from reading it and not
        // from the connection, yet the learner gets the same notice.
        http->answerText(request->id, "<html>busy</html>");
        ui().advance(0.2);
        expectNotice("INFO_CONN");
        EXPECT_FALSE(panel().isWaiting());
        EXPECT_TRUE(ui().find("content")->isTouchable());
        EXPECT_FALSE(ui().stage().isTouchBlocked());
        // The panel stays on the step the request came from, so the learner can try again without
        // starting over.
        EXPECT_EQ(mode(), c.stays);
    }
}

TEST_F(SignIn, TheBackKeyAnswersTheLevelTestOfferAsItsCancel) {
    startFresh();
    if (IsSkipped())
        return;
    passLanguage();
    chooseOffline();
    fillProfile("하늘", SOUTH_KOREA);
    create();
    // The profile is already stored when the offer opens, so here the back key leads on to the
    // main menu and not back to the sign-in methods.
    ui().back();
    ui().advance(1.0);
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

} // namespace
} // namespace app::testing
