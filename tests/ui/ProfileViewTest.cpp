// The profile screen as the learner reaches it from the main menu: the look on its background, the
// balances, the name and flag, the latest posts from the stand-in server with their writers'
// pictures, the status page, the buttons out, and what it does with the server down. A scripted
// server shows the exact request and the empty and late answers.
#include "src/view/ProfileView.h"

#include "engine/display/Image.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageIndicator.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/UiContext.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AuthorPicture.h"
#include "src/component/AvatarContainer.h"
#include "src/component/BackgroundScene.h"
#include "src/component/NationFlag.h"
#include "src/component/ProfileBar.h"
#include "src/shell/tour/LearnerHistory.h"
#include "tests/ui/PracticeSupport.h"
#include "tests/ui/ProfileSupport.h"

namespace app::testing {
namespace {

constexpr std::int64_t DAY = 86400;

// Thirty Hangul syllables: 60 bytes in EUC-KR.
const std::string THIRTY = "가나다라마바사아자차가나다라마바사아자차가나다라마바사아자차";

// The cases fix two different units: the limit is 44 bytes in EUC-KR, but the cut keeps 43
// characters. Thirty syllables are 60 bytes and so over the limit, yet fewer than 43 characters,
// so the whole text stays and still gets " ...".
TEST(ProfilePostText, IsShortenedByItsEucKrLength) {
    struct Case {
        const char* name;
        std::string content;
        std::string shown;
    };
    const std::string ascii44(44, 'a');
    // The literal is UTF-8, where a Hangul syllable takes three bytes, so 22 syllables are 66
    // bytes here while they count as 44 in EUC-KR. A length that is not a multiple of three would
    // split a syllable.
    const std::string hangul22 = THIRTY.substr(0, 22 * 3);
    const std::string fifty = THIRTY + THIRTY.substr(0, 20 * 3);
    // The mixed case is 6 + 44 = 50 bytes but just 28 characters. Its 37 * 3 = 111 runs past the
    // 66 bytes of hangul22, and substr then returns the whole string, so nothing is lost before
    // the " ...".
    const Case cases[] = {
        {"44 bytes stay whole", ascii44, ascii44},
        {"45 bytes keep 43 characters", ascii44 + "b", std::string(43, 'a') + " ..."},
        {"22 syllables are 44 bytes", hangul22, hangul22},
        {"30 syllables are all kept, then cut", THIRTY, THIRTY + " ..."},
        {"50 syllables keep 43", fifty, fifty.substr(0, 43 * 3) + " ..."},
        {"a mixed text counts Latin as one byte", "Hello " + hangul22,
         "Hello " + hangul22.substr(0, 37 * 3) + " ..."},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProfileView::shortContent(c.content), c.shown);
    }
}

struct ProfileFlow : ProfileFixture {
    // Keeps the order in which findAll returns the nodes, so comparing the result with a vector
    // also checks the order of the rows. A node of that name that is not a Label is left out,
    // which makes the count one of labels.
    [[nodiscard]] std::vector<std::string> shownTexts(const char* name) {
        std::vector<std::string> texts;
        for (auto* node : ui().findAll([name](const engine::Node& n) { return n.name() == name; }))
            if (auto* label = dynamic_cast<engine::Label*>(node))
                texts.push_back(label->plainText());
        return texts;
    }
};

TEST_F(ProfileFlow, ShowsTheLookOnItsBackgroundTheBalancesAndTheNameWithItsFlag) {
    // The balances are stored before the boot, so the profile has to read them from the save
    // record when it opens.
    ASSERT_TRUE(LocalSaveData::setGold(1234));
    ASSERT_TRUE(LocalSaveData::setGemStone(30));
    bootToMenu();
    openProfile();
    auto& view = profile();

    // The avatar code's background is 3: the scenery of stage 4.
    auto* scene = dynamic_cast<BackgroundScene*>(view.findByName("backgroundScene"));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->background(), 3);
    for (const auto& picture : BackgroundScene::pictureNames(3))
        EXPECT_NE(scene->findByName(picture), nullptr) << picture;

    const auto height = static_cast<float>(AppSettings::height);
    // The figure and its shadow must share this y, or the figure would seem to float above the
    // shadow or sink into it.
    const float feet = height * ProfileView::AVATAR_TOP_PART + ProfileView::SHADOW_DROP;
    auto& avatar = *Services::avatar();
    EXPECT_TRUE(view.isAncestorOf(avatar)) << "the one figure moved in";
    EXPECT_FLOAT_EQ(avatar.x(), static_cast<float>(AppSettings::width) / 2);
    EXPECT_FLOAT_EQ(avatar.y(), feet);
    EXPECT_FLOAT_EQ(avatar.scaleX(), ProfileView::AVATAR_SCALE);
    auto* shadow = view.findByName("characterShadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->y(), feet);
    EXPECT_FLOAT_EQ(shadow->scaleX(), ProfileView::SHADOW_SCALE);
    // childIndex is asked about children of the view. The figure sits one level deeper, so its
    // parent is compared with the shadow; the lower index is drawn first.
    EXPECT_LT(view.childIndex(*shadow), view.childIndex(*avatar.parent()))
        << "the shadow lies under the figure";

    EXPECT_EQ(textOf("goldText"), "1234 G");
    EXPECT_EQ(textOf("gemText"), "30");
    EXPECT_EQ(textOf("profileName"), "하늘");
    auto* flag = dynamic_cast<NationFlag*>(view.findByName("flag"));
    ASSERT_NE(flag, nullptr);
    // 162 is the nation index that ProfileFixture::SetUp stores, so this shows that the flag
    // follows the save record.
    EXPECT_EQ(flag->code(), 162);
    ASSERT_TRUE(ui().pumpUntil([flag] { return flag->isVisible(); })) << "once the flags have loaded";
    EXPECT_FLOAT_EQ(flag->size().x, ProfileView::FLAG_WIDTH);
    EXPECT_FLOAT_EQ(flag->size().y, ProfileView::FLAG_HEIGHT);
    EXPECT_FLOAT_EQ(Services::profileBar()->x(), ProfileBar::HIDDEN_X) << "the bar slid out";

    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

struct ProfileOnDevice : ProfileFlow, ::testing::WithParamInterface<const char*> {};

// The rectangles are taken in the screen's own coordinates, so they can be compared although the
// nodes have different parents. From top to bottom the order is head, feet, name row and buttons,
// dots, panel, screen edge; edges may touch but not overlap.
TEST_P(ProfileOnDevice, TheFigureTheNameRowAndThePanelKeepApart) {
    bootToMenu(*engine::findDeviceProfile(GetParam()));
    openProfile();
    const engine::Rect nameRow = ui().find("nameBar")->bounds(nullptr);
    const engine::Rect buttons = ui().find(ViewEvent::SHOW_OPEN_ITEMBOX_VIEW)->bounds(nullptr);
    const engine::Rect dots = ui().find("panelDots")->bounds(nullptr);
    const engine::Rect panel = profile().panel().bounds(nullptr);
    EXPECT_LE(Services::avatar()->y(), buttons.y) << "the feet above the name row";
    EXPECT_LE(nameRow.bottom(), dots.y);
    EXPECT_LE(buttons.bottom(), dots.y);
    EXPECT_LE(dots.bottom(), panel.y);
    EXPECT_LE(panel.bottom(), static_cast<float>(AppSettings::height));
    EXPECT_GE(Services::avatar()->bounds(nullptr).y, 0.0f) << "the head on the stage";
}

// The names must be known to findDeviceProfile, because the test dereferences its result without a
// check.
INSTANTIATE_TEST_SUITE_P(Devices, ProfileOnDevice, ::testing::Values("phone", "tall", "tablet", "small"));

TEST_F(ProfileFlow, WithoutABackgroundNoSceneIsDrawn) {
    ASSERT_TRUE(LocalSaveData::setAvatarTypes({1, 2, 0, 3, 1, 4, 0, 2, -1, -1, -1, -1, -1}));
    bootToMenu();
    openProfile();
    // The scene must be absent from the tree, not merely hidden, while the shadow is built
    // regardless of it.
    EXPECT_EQ(profile().findByName("backgroundScene"), nullptr);
    EXPECT_NE(profile().findByName("characterShadow"), nullptr);
}

TEST_F(ProfileFlow, OnePostShowsOneRowAndThreeOnlyTheNewestTwo) {
    bootToMenu();
    // The server's welcome message is its one post.
    openProfile();
    waitForPosts();
    EXPECT_EQ(shownTexts("postContent").size(), 1u);
    ui().back();
    ui().advance(0.5);

    // With the welcome message these make three posts. Mei writes before Chloe, so newest first
    // gives Chloe, then Mei, and the welcome message drops out as the third.
    const std::string chloe = other.registerLearner("profile-chloe", "Chloe", 61);
    const std::string mei = other.registerLearner("profile-mei", "Mei", 36);
    other.post(mei, "101", THIRTY);
    other.post(chloe, "0", "짧은 글이에요.");
    openProfile();
    waitForPosts();
    ASSERT_TRUE(profile().arePostsShown());
    EXPECT_EQ(shownTexts("postName"), (std::vector<std::string>{"Chloe", "Mei"}));
    // THIRTY is 60 bytes in EUC-KR, over the limit of 44, but has fewer than 43 characters, so the
    // row shows it whole with " ..." added.
    EXPECT_EQ(shownTexts("postContent"), (std::vector<std::string>{"짧은 글이에요.", THIRTY + " ..."}));
    EXPECT_FALSE(ui().find("messageText")->isVisible());
    EXPECT_TRUE(ui().find(ViewEvent::SHOW_MESSAGE_VIEW)->isVisible());
    // The panel slides back into place.
    auto* pages = ui().find("panelPages");
    // This has to be read soon after the posts arrive: once HINT_SECONDS have passed the pages are
    // back at 0 and the slide can no longer be seen.
    EXPECT_GT(pages->x(), 0.0f);
    ui().advance(ProfileView::HINT_SECONDS + 0.05);
    EXPECT_FLOAT_EQ(pages->x(), 0.0f);

    // The writers' pictures come from the picture server.
    auto pictures =
        ui().findAll([](const engine::Node& n) { return dynamic_cast<const AuthorPicture*>(&n); });
    ASSERT_EQ(pictures.size(), 2u);
    // The static_cast holds because the search above let through AuthorPicture nodes alone. Index
    // 0 is the upper row, which is Chloe's.
    EXPECT_EQ(static_cast<AuthorPicture*>(pictures[0])->uniqId(), chloe);
    auto arrived = ui().pumpUntil([&pictures] {
        return static_cast<AuthorPicture*>(pictures[0])->hasPicture() &&
               static_cast<AuthorPicture*>(pictures[1])->hasPicture();
    });
    EXPECT_TRUE(arrived) << arrived.error().message;

    tapAndWait("messagePage", 0.5);
    EXPECT_EQ(activeScreen(), ViewID::MESSAGE_VIEW);
}

TEST_F(ProfileFlow, TheStatusPageCountsOnlyTodaysGoldAndLeadsToTheStatusScreen) {
    // Signed up yesterday; today a visit and a game bonus.
    calendar.setNow(1'767'000'000 - DAY);
    bootToMenu();
    // The clock decides the day a grant belongs to. This one comes before visitAt and counts for
    // yesterday; grant(12) comes after it and counts for today. Swapping them would change
    // goldToday.
    grant(2, "1_1");
    visitAt(1'767'000'000);
    grant(12);
    // Read after the last grant, so the balance includes yesterday's gold, which goldToday must
    // leave out.
    const int balance = LocalSaveData::gold();
    openProfile();
    EXPECT_EQ(textOf("goldText"), std::to_string(balance) + " G");
    EXPECT_EQ(textOf("goldToday"), "70") << "50 for the day and 20 for the bonus, not yesterday's 20";
    EXPECT_EQ(textOf("studyDays"), "2");
    EXPECT_EQ(textOf("consecutiveDays"), "2");

    // The dots move the panel at once, and the panel moves the dots.
    auto& dots = dynamic_cast<engine::PageIndicator&>(*ui().find("panelDots"));
    const engine::Rect dotsArea = dots.bounds(nullptr);
    // Six units inside the right edge hits the last dot, which stands for page 1.
    ui().tapAt({dotsArea.right() - 6, dotsArea.y + dotsArea.height / 2});
    ui().advance(0.05);
    EXPECT_EQ(dots.selectedIndex(), 1);
    // A page is as wide as the screen, so page 1 begins one screen width into the panel.
    EXPECT_FLOAT_EQ(profile().panel().scrollPosition().x, static_cast<float>(AppSettings::width));
    // The drag takes screen coordinates, so a point 120 below the panel's top is converted first.
    const float y = profile().panel().localToGlobal({0, 120}).y;
    // Pulling 480 units to the right brings page 0 back. The wait after it lets the panel come to
    // rest, as the position is compared with exactly 0.
    ui().drag({80, y}, {560, y}, engine::Seconds{0.25});
    ui().advance(0.8);
    EXPECT_FLOAT_EQ(profile().panel().scrollPosition().x, 0.0f);
    EXPECT_EQ(dots.selectedIndex(), 0);

    // The drag left the panel on page 0, which does not matter here: openStatus scrolls to page 1
    // itself.
    openStatus();
    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
}

TEST_F(ProfileFlow, ThePublicToggleOnlyChangesItsIcon) {
    bootToMenu();
    openProfile();
    // The toggle is on page 1, so the panel is moved there at once before the toggle is tapped.
    profile().panel().scrollToPage(1, 0, engine::Seconds{0});
    ui().advance(0.05);
    auto& toggle = dynamic_cast<engine::ToggleButton&>(*ui().find("publicToggle"));
    // The icon shows the picture of that name.
    auto shows = [&toggle](const char* picture) {
        const auto& shown = dynamic_cast<engine::Image&>(*toggle.findByName("icon")).region();
        const auto wanted = Services::ui()->styles.picture(picture);
        // Pictures can share one texture, so the source rectangle is compared too. An unknown
        // picture name gives false and not a crash.
        return wanted && shown.texture == wanted->texture && shown.source == wanted->source;
    };
    EXPECT_TRUE(shows("lockOpen"));
    // The first tap selects the toggle and shows "lock"; the second clears it and brings
    // "lockOpen" back.
    for (bool selected : {true, false}) {
        tapAndWait("publicToggle", 0.1);
        EXPECT_EQ(toggle.isSelected(), selected);
        EXPECT_TRUE(shows(selected ? "lock" : "lockOpen"));
        EXPECT_EQ(activeScreen(), ViewID::PROFILE_VIEW) << "the toggle's tap is its own";
    }
}

TEST_F(ProfileFlow, WithTheServerDownThePostsSayWhyAndEverythingElseWorks) {
    bootToMenu();
    // The server stops after the boot, so the main menu is reached normally and the profile's own
    // request is what fails.
    stopServer();
    openProfile();
    // The wait ends here because the message is no longer LOADING_TEXT; the posts themselves never
    // show.
    waitForPosts();
    EXPECT_FALSE(profile().arePostsShown());
    EXPECT_EQ(textOf("messageText"), Services::SYS_TXT()["INFO_CONN"]);
    tapAndWait("messagePage", 0.5);
    EXPECT_EQ(activeScreen(), ViewID::PROFILE_VIEW) << "the page stays inert";
    EXPECT_FALSE(ui().find(ViewEvent::SHOW_MESSAGE_VIEW)->isVisible());

    tapAndWait(ViewEvent::SHOW_OPEN_ITEMBOX_VIEW, 0.5);
    EXPECT_EQ(activeScreen(), ViewID::OPEN_ITEM_BOX_VIEW);
    // openStatus works from the profile, so the item box screen has to be left first.
    ui().back();
    ui().advance(0.5);
    openStatus();
}

TEST_F(ProfileFlow, BackFromTheDecorationScreenShowsTheNewLookAndBalances) {
    bootToMenu();
    openProfile();
    tapAndWait(ViewEvent::SHOW_CUSTOMIZE_DECO_VIEW, 0.5);
    ASSERT_EQ(activeScreen(), ViewID::CUSTOMIZE_DECO_VIEW);
    // What the decoration screen stores when the learner saves a new background and buys with gems.
    ASSERT_TRUE(history::wearBackground(6));
    ASSERT_TRUE(LocalSaveData::setGemStone(LocalSaveData::gemStone() + 100));
    ui().back();
    ui().advance(0.6);
    ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
    auto* scene = dynamic_cast<BackgroundScene*>(profile().findByName("backgroundScene"));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->background(), 6);
    // Compared with the stored value because the test does not set the balance it starts from.
    EXPECT_EQ(textOf("gemText"), std::to_string(LocalSaveData::gemStone()));
}

// The profile on a scripted server: the request as sent, and the answers as the test gives them.
struct ScriptedProfile : AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        useMemorySaveRecord();
        // The sign-in state and the name are in the record before boot(), and the start must then
        // end on the main menu, as asserted below.
        ASSERT_TRUE(LocalSaveData::setSignInState(4));
        ASSERT_TRUE(LocalSaveData::setUsername("하늘"));
        boot();
        // The screens around the profile are their stand-ins.
        Root::viewControl()->setScreenFactory([](const std::string& id) -> std::unique_ptr<engine::Screen> {
            // A null result leaves these screens to the view control, which builds the real ones;
            // for other names a placeholder is enough to show that navigation happened.
            if (id == ViewID::INTRO_VIEW || id == ViewID::MAIN_VIEW || id == ViewID::PROFILE_VIEW ||
                id == ViewID::STATUS_VIEW)
                return nullptr;
            return ViewControl::makePlaceholder(*Services::ui(), id);
        });
        ui().advance(1.5);
        ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
        ui().advance(3.0);
    }
    void openProfile() {
        ASSERT_TRUE(ui().tap("profileBarButton"));
        ui().advance(0.5);
        ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
    }
    // An answered request leaves pending() but stays in history(). The default therefore finds
    // what still waits for an answer, and false counts whatever was sent, answered or not. The id
    // in the copy is what answerText needs.
    [[nodiscard]] std::vector<engine::FakeHttpClient::Sent> boardRequests(bool pendingOnly = true) const {
        std::vector<engine::FakeHttpClient::Sent> found;
        for (const auto& sent : pendingOnly ? http->pending() : http->history())
            if (sent.request.url.ends_with("/getBoardList"))
                found.push_back(sent);
        return found;
    }
    [[nodiscard]] std::string messageText() {
        auto* label = dynamic_cast<engine::Label*>(ui().find("messageText"));
        return label ? label->plainText() : "";
    }
};

// Builds the list newest first. For k = 3 the post has ITEM_NO 103, RNUM "1" and the content "글
// 3"; k = 1 ends the list with 101 and "3". The comma goes before the second and third posts, so
// the JSON stays valid.
std::string threePosts() {
    std::string posts = "[";
    for (int k = 3; k >= 1; --k) {
        posts += std::string(k < 3 ? "," : "") + R"({"ITEM_NO":)" + std::to_string(100 + k) + R"(,"RNUM":")" +
                 std::to_string(4 - k) + R"(","CONTENT":"글 )" + std::to_string(k) + R"(","UNAME":"학습자 )" +
                 std::to_string(k) + R"(","UNATION":"36","UNIQ_ID":"id-)" + std::to_string(k) +
                 R"(","WRITED_DT":"2025-12-29 08:00:00","REPLY_CNT":0})";
    }
    return posts + "]";
}

TEST_F(ScriptedProfile, AsksOnceForThreePostsOfEveryBoardAndWaitsForThemBeforeTapsCount) {
    openProfile();
    auto sent = boardRequests();
    ASSERT_EQ(sent.size(), 1u);
    const std::string& body = sent[0].request.body;
    for (const char* field : {"page_no=1", "per_page=3"})
        EXPECT_NE(body.find(field), std::string::npos) << body;
    // The added "&" at both ends lets the field match wherever it stands in the body. A body
    // ending in "category=" becomes "...&category=&" and matches, while a field with a value does
    // not.
    EXPECT_NE(("&" + body + "&").find("&category=&"), std::string::npos) << "no category: " << body;
    EXPECT_EQ(messageText(), ProfileView::LOADING_TEXT);

    // The tap itself must land; what is checked is that it leads nowhere while the request is
    // still open.
    ASSERT_TRUE(ui().tap("messagePage"));
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::PROFILE_VIEW) << "before the posts have arrived";

    ASSERT_TRUE(http->answerText(sent[0].id, threePosts()));
    ui().advance(0.1);
    auto rows = ui().findAll([](const engine::Node& n) { return n.name() == "postContent"; });
    // Three posts are answered but two rows are built, the first from the newest post, ITEM_NO
    // 103.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(dynamic_cast<engine::Label&>(*rows[0]).plainText(), "글 3");
    EXPECT_EQ(boardRequests(false).size(), 1u) << "once per opening";
    ASSERT_TRUE(ui().tap(ViewEvent::SHOW_MESSAGE_VIEW));
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::MESSAGE_VIEW);
}

TEST_F(ScriptedProfile, AnEmptyOrAbsentListSaysThereAreNoMessagesAndStaysInert) {
    // "null" is valid JSON without being a list, and must end in the same text as an empty list.
    for (const char* reply : {"[]", "null"}) {
        SCOPED_TRACE(reply);
        openProfile();
        auto sent = boardRequests();
        // The second pass also finds exactly one, because the request answered in the first is no
        // longer pending.
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_TRUE(http->answerText(sent[0].id, reply));
        ui().advance(0.1);
        EXPECT_EQ(messageText(), ProfileView::EMPTY_TEXT);
        ASSERT_TRUE(ui().tap("messagePage"));
        ui().advance(0.5);
        EXPECT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
        // Back on the main menu the loop can open the profile anew, and that opening sends a
        // request of its own for the next reply.
        ui().back();
        ui().advance(0.5);
    }
}

TEST_F(ScriptedProfile, AnAnswerAfterTheLearnerHasLeftChangesNothing) {
    openProfile();
    auto sent = boardRequests();
    ASSERT_EQ(sent.size(), 1u);
    ui().back();
    ui().advance(0.5);
    ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    // The request outlives the visit: answerText must still find it after the learner has gone
    // back. The answer then arrives with no profile on top, and must neither add rows nor change
    // the screen.
    ASSERT_TRUE(http->answerText(sent[0].id, threePosts()));
    ui().advance(0.1);
    EXPECT_EQ(ui().find("postContent"), nullptr);
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

} // namespace
} // namespace app::testing
