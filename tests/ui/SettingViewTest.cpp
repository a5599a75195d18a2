// The settings by taps: the language picker and what it sends, the profile pop-up closed and
// confirmed, a name edited before the avatar is rebuilt, the back key; what reaches the server is
// read from the requests, and once, end to end, from the stand-in server itself.
#include "src/view/SettingView.h"

#include "engine/platform/PngPictureCodec.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/TextInput.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/TitleBar.h"
#include "tests/ui/SignInFlow.h"

namespace app::testing {
namespace {

// Nation codes count from one while picker rows count from zero: pickNation(162) taps row 161 and
// pickNation(36) taps row 35. The code itself is what the record stores and the request carries.
constexpr int SOUTH_KOREA = 162;
constexpr int CHINA = 36;
// Rows of the language picker, counted from zero; the first test ties row 0 to "en" and row 1 to
// "ko".
constexpr std::size_t ENGLISH = 0;
constexpr std::size_t KOREAN = 1;
// The avatar in the record before the start. The tests compare against it to tell an untouched
// avatar from a changed one.
const AvatarCode STORED{1, 2, 3, 5, 1, 4, 2, 3, -1, -1, 0, -1, -1};

struct Settings : SignInFlow {
    // A learner signed in on this device, on the settings; requests go to the fake and stay
    // unanswered, as sent.
    void open() {
        // A skip raised in usePackage ends just that function, so open() has to look for it here,
        // and each test has to look again after open() returns.
        usePackage();
        if (IsSkipped())
            return;
        useMemorySaveRecord();
        // The record is filled before boot() because the start decides from it where to go: with
        // state 1 stored, the application reaches the main menu without a sign-in.
        ASSERT_TRUE(LocalSaveData::setSignInState(1));
        ASSERT_TRUE(LocalSaveData::setUniqId("learner-1"));
        ASSERT_TRUE(LocalSaveData::setUsername("하늘"));
        ASSERT_TRUE(LocalSaveData::setNationIndex(SOUTH_KOREA));
        ASSERT_TRUE(LocalSaveData::setAvatarTypes(STORED));
        boot();
        ui().advance(1.7);
        ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
        tap(ViewEvent::SHOW_SETTING_VIEW);
        ASSERT_EQ(activeScreen(), ViewID::SETTING_VIEW);
    }

    SettingView& view() {
        // The cast to a reference throws std::bad_cast when another screen is active, so the
        // settings must be showing before this is called.
        return dynamic_cast<SettingView&>(*Root::viewControl()->navigator().activeScreen());
    }

    // The bodies of the requests sent to `path`, oldest first.
    std::vector<std::string> sent(std::string_view path) {
        // URLs are matched by their ending, which leaves the host out of the comparison. A path
        // followed by a query string would not match.
        std::vector<std::string> bodies;
        for (const auto& request : http->history())
            if (request.request.url.ends_with(path))
                bodies.push_back(request.request.body);
        return bodies;
    }
    void expectNothingSentAbout(std::initializer_list<std::string_view> paths) {
        for (auto path : paths)
            EXPECT_TRUE(sent(path).empty()) << path;
    }

    // A missing label reads as an empty text, so a comparison with a real text fails with a
    // readable message instead of a crash.
    std::string text(std::string_view name) {
        auto* label = dynamic_cast<engine::Label*>(ui().find(name));
        return label ? label->plainText() : std::string();
    }
    // The result of the search is dereferenced unchecked: the profile pop-up must be open.
    engine::TextInput& nameField() { return *dynamic_cast<engine::TextInput*>(ui().find("nameInput")); }
};

TEST_F(Settings, EachRealChangeOfTheLanguageIsSentAndRetitlesTheScreen) {
    open();
    if (IsSkipped())
        return;
    EXPECT_EQ(view().describe(), "SettingView");
    EXPECT_EQ(text("title"), SettingView::TITLE);
    pickRow("languagePicker", ENGLISH);
    EXPECT_EQ(AppSettings::sysLanguage, "en");
    EXPECT_EQ(LocalSaveData::language(), "en");
    // No request has been answered at this point, so the labels have to change on the tap itself
    // and not on the server's reply.
    EXPECT_EQ(text("title"), LanguagePack::TEXT("en")["SETTING"]);
    EXPECT_EQ(text("profileLabel"), LanguagePack::TEXT("en")["PROFILE"]);
    EXPECT_EQ(text("languageLabel"), LanguagePack::TEXT("en")["LANGUAGE"]);
    pickRow("languagePicker", ENGLISH);
    pickRow("languagePicker", KOREAN);
    // The whole list is compared, which fixes the number and the order of the requests: three
    // picks, two bodies.
    EXPECT_EQ(sent("/M1/setUserLang"),
              (std::vector<std::string>{"uniq_id=learner-1&ulang=en", "uniq_id=learner-1&ulang=ko"}))
        << "the same row again sends nothing; back to Korean is a change the server must hear";
    EXPECT_EQ(text("title"), LanguagePack::TEXT("ko")["SETTING"]);
}

TEST_F(Settings, ClosingTheProfileSendsNothingAndPutsEverythingBack) {
    open();
    if (IsSkipped())
        return;
    // Taken before the tap, because opening the pop-up replaces the cached picture; closing has to
    // bring this one back.
    const auto picture = CacheData::profileTexture;
    tap("profileFrame");
    ASSERT_NE(view().profilePanel(), nullptr);
    EXPECT_TRUE(view().profilePanel()->fromSettingView());
    EXPECT_EQ(nameField().text(), "하늘");
    EXPECT_NE(ui().find("avatarPicture"), nullptr) << "the picture is made from the avatar";
    EXPECT_NE(CacheData::profileTexture, picture);
    pickNation(CHINA);
    // Typing adds to the name already in the field, so it now holds "하늘X" and the close has a real
    // edit to drop.
    typeInto("nameInput", "X");
    tap("closeButton");
    EXPECT_EQ(view().profilePanel(), nullptr);
    expectNothingSentAbout({"/M1/setUserAvatar", "/M1/setUserNation", "/M1/setUserName"});
    EXPECT_EQ(CacheData::profileTexture, picture);
    EXPECT_EQ(CacheData::username, "하늘");
    EXPECT_EQ(CacheData::userNationIndex, SOUTH_KOREA) << "a nation picked but not confirmed is dropped";
    EXPECT_EQ(Services::avatar()->getCurrentAvatarTypes(), STORED);
    EXPECT_EQ(LocalSaveData::nationIndex(), SOUTH_KOREA);
}

TEST_F(Settings, ConfirmingWithoutAChangeSendsTheAvatarWithItsPicture) {
    open();
    if (IsSkipped())
        return;
    tap("profileFrame");
    tap("profileConfirm");
    EXPECT_EQ(view().profilePanel(), nullptr);
    const auto uploads = sent("/M1/setUserAvatar");
    ASSERT_EQ(uploads.size(), 1u);
    // The body holds picture bytes beside the codes, so it is searched for its parts instead of
    // being compared as a whole.
    EXPECT_NE(uploads[0].find(AvatarContainer::codeText(STORED)), std::string::npos);
    // These four bytes open every PNG file. The hex escape ends at P, which is not a hex digit.
    EXPECT_NE(uploads[0].find("\x89PNG"), std::string::npos) << "the new picture travels with it";
    expectNothingSentAbout({"/M1/setUserNation", "/M1/setUserName"});
    ASSERT_TRUE(LocalSaveData::picProfile());
    // The record and the running application must hold the same picture bytes, or the next start
    // would show another picture than this one.
    EXPECT_EQ(*LocalSaveData::picProfile(), *CacheData::profileImageByteArray);
    EXPECT_EQ(LocalSaveData::avatarTypes(), STORED);
}

TEST_F(Settings, ConfirmedChangesReachTheServerTheRowAndTheProfileBar) {
    open();
    if (IsSkipped())
        return;
    tap("profileFrame");
    pickNation(CHINA);
    typeInto("nameInput", "X");
    tap("profileConfirm");
    EXPECT_EQ(sent("/M1/setUserNation"), (std::vector<std::string>{"uniq_id=learner-1&unation=36"}));
    // The name travels as percent-encoded UTF-8: 하 is ED 95 98, 늘 is EB 8A 98, and X stays as it
    // is.
    EXPECT_EQ(sent("/M1/setUserName"),
              (std::vector<std::string>{"uniq_id=learner-1&uname=%ED%95%98%EB%8A%98X"}));
    EXPECT_EQ(LocalSaveData::username(), "하늘X");
    EXPECT_EQ(LocalSaveData::nationIndex(), CHINA);
    EXPECT_EQ(text("name"), "하늘X");
    EXPECT_EQ(text("profileName"), "하늘X") << "the profile bar follows";
}

TEST_F(Settings, ANameEditedBeforeTheAvatarIsRebuiltIsSent) {
    open();
    if (IsSkipped())
        return;
    tap("profileFrame");
    typeInto("nameInput", "X");
    tap("avatarButton");
    ASSERT_EQ(activeScreen(), ViewID::CUSTOMIZE_AVT_VIEW);
    tap("closeButton");
    // The settings again, their pop-up open at once with the name as it was typed.
    ASSERT_EQ(activeScreen(), ViewID::SETTING_VIEW);
    // The settings were left and entered again, so view() is asked anew; a reference kept from
    // before the avatar screen could be stale.
    ASSERT_NE(view().profilePanel(), nullptr);
    EXPECT_EQ(nameField().text(), "하늘X");
    tap("profileConfirm");
    EXPECT_EQ(LocalSaveData::username(), "하늘X");
    // The pop-up reopened with the edited name already in it. A comparison with the name it opened
    // with would find no change, so one request here shows that the edit was remembered as unsent.
    EXPECT_EQ(sent("/M1/setUserName").size(), 1u) << "the server hears the name it does not have";
    EXPECT_EQ(sent("/M1/setUserAvatar").size(), 1u);
}

TEST_F(Settings, TheBackKeyClosesThePopUpAsItsCloseButtonThenLeaves) {
    open();
    if (IsSkipped())
        return;
    tap("profileFrame");
    pickNation(CHINA);
    // The first back key must be used up by the pop-up; if it also reached the screen, the
    // settings would be left at once and view() below would throw.
    ui().back();
    ui().advance(0.6);
    EXPECT_EQ(view().profilePanel(), nullptr);
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    expectNothingSentAbout({"/M1/setUserAvatar", "/M1/setUserNation", "/M1/setUserName"});
    ui().back();
    ui().advance(0.6);
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

// End to end: a learner signed up through the Facebook stand-in changes the language and the
// profile, and the stand-in server holds the new values.
TEST_F(SignInFlow, SettingsChangesReachTheStandInServer) {
    startFresh();
    if (IsSkipped())
        return;
    passLanguage();
    signInWith("facebookButton", "Nari");
    makeAvatar();
    pickNation(SOUTH_KOREA);
    tap("profileConfirm", 0.1);
    // The state is tested first, so the panel is asked once the registration is stored; it still
    // exists then, because the level-test offer holds the intro until it is answered.
    waitFor([this] { return LocalSaveData::signInState() == 1 && !panel().isWaiting(); });
    tap("cancelButton", 2.0);
    ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    ui().advance(3.0);
    tap(ViewEvent::SHOW_SETTING_VIEW);
    pickRow("languagePicker", ENGLISH);
    tap("profileFrame");
    pickNation(CHINA);
    tap("profileConfirm");
    const std::string id = DesktopSignInService::accountId(SignInProvider::Facebook, "Nari");
    // Language and nation go out in separate requests, so the server is asked repeatedly until it
    // holds both.
    waitFor([&] {
        const auto user = serverUser(id);
        return user.value("ulang", "") == "en" && nationCodeOf(user["unation"]) == CHINA;
    });
    const auto user = serverUser(id);
    // The avatar was not rebuilt in the settings, so the server's code must still equal the one
    // stored at sign-up.
    EXPECT_EQ(user.value("avt_code", ""), AvatarContainer::codeText(*LocalSaveData::avatarTypes()));
}

} // namespace
} // namespace app::testing
