// The learning status as the learner reaches it from the profile: the day counted on opening, the
// loading indicator while the pages are built, the tabs and pages following each other, today's
// rewards, the week's chart and table, the totals, and back stopping a request in flight. The
// record is filled by the real managers on the dates the calendar is set to.
#include "src/view/StatusView.h"

#include "engine/display/Image.h"
#include "engine/input/Application.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/LoadingContainer.h"
#include "src/utils/GraphUtil.h"
#include "src/view/ProfileView.h"
#include "tests/ui/ProfileSupport.h"

namespace app::testing {
namespace {

// In seconds, the unit setNow() takes. setNowMilliseconds() needs it multiplied by 1000.
constexpr std::int64_t DAY = 86400;
// 29 December 2025, 09:20 in the fixture's zone (UTC): the weeks below cross the year's end.
constexpr std::int64_t MONDAY = 1'767'000'000;

// Helpers for reading the built pages. They dereference what they find, so the status screen must
// be open and its pages built before they are used.
struct StatusFlow : ProfileFixture {
    [[nodiscard]] engine::ScrollContainer& pages() { return *status().pages(); }
    [[nodiscard]] engine::Node& page(const char* name) { return *pages().findByName(name); }
    // The wait lets the scroll to the chosen page come to rest, so positions can be compared
    // exactly afterwards.
    void chooseTab(const char* name) { tapAndWait(name, 0.7); }
    // Walks the tree depth first, a node before its children, so the texts come back in the order
    // of the tree. This lets a test compare a whole list of rows at once, including that there are
    // no extra ones.
    [[nodiscard]] std::vector<std::string> texts(engine::Node& parent, const std::string& name) {
        std::vector<std::string> found;
        std::function<void(engine::Node&)> walk = [&](engine::Node& node) {
            if (node.name() == name)
                if (auto* label = dynamic_cast<engine::Label*>(&node))
                    found.push_back(label->plainText());
            for (const auto& child : node.children())
                walk(*child);
        };
        walk(parent);
        return found;
    }
    // The picture names of the images directly under `parent`.
    [[nodiscard]] static std::vector<std::string> pictures(engine::Node& parent) {
        std::vector<std::string> names;
        for (const auto& child : parent.children())
            if (dynamic_cast<engine::Image*>(child.get()))
                names.push_back(child->name());
        return names;
    }
};

TEST_F(StatusFlow, OpeningCountsADayThatBeganSinceTheMenuAndBuildsBehindTheIndicator) {
    // The day changes while the profile is open: 14 hours after 09:20 is 23:20, and 15 hours after
    // it is 00:20 on the next day. The menu counted the first day, so opening the status has to
    // count the second.
    calendar.setNow(MONDAY + 14 * 3600); // 23:20
    bootToMenu();
    ASSERT_EQ(LocalSaveData::totalAttendance(), 1);
    openProfile();
    calendar.setNow(MONDAY + 15 * 3600); // 00:20 on Tuesday, the profile open meanwhile
    // A duration of zero jumps to the page without an animation; the short step after it lets the
    // new position take effect.
    profile().panel().scrollToPage(1, 0, engine::Seconds{0});
    ui().advance(0.05);
    // The tap by hand, to look at the screen before its first frame.
    auto* area = ui().find("statusPage");
    // The area's box in stage coordinates, whose centre is where the pointer goes down and up.
    const engine::Rect box = area->bounds(nullptr);
    const engine::Vec2 point{box.x + box.width / 2, box.y + box.height / 2};
    ui().app().handleInput(engine::PointerDown{point});
    ui().advance(0.02);
    ui().app().handleInput(engine::PointerUp{point});
    // No time has passed since the pointer was lifted, so the screen is active but has had no
    // frame yet. Advancing even a little before these checks could let the pages be built.
    ASSERT_EQ(activeScreen(), ViewID::STATUS_VIEW);
    auto* loading = Services::loadingInd();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(status().isBuilt()) << "the pages wait until the first frame is out";
    EXPECT_TRUE(loading->isRunning()) << "the indicator shows while the pages are built";
    ui().advance(0.4);
    ASSERT_TRUE(status().isBuilt());
    EXPECT_FALSE(loading->isRunning());
    EXPECT_EQ(LocalSaveData::totalAttendance(), 2);
    EXPECT_EQ(textOf(page("todayPage"), "studyDays"), "2");
    EXPECT_EQ(textOf(page("todayPage"), "consecutiveDays"), "2");
}

// The three pages lie side by side, one stage width apart, so at a width of 640 they rest at 0,
// 640 and 1280. Tabs move the pages, and swiping the pages moves the selected tab.
TEST_F(StatusFlow, TheTabsAndThePagesFollowEachOtherAndTheLastPageShowsOnlyInView) {
    bootToMenu();
    openProfile();
    openStatus();
    const auto width = static_cast<float>(AppSettings::width);
    EXPECT_EQ(status().selectedTab(), 0);
    EXPECT_FALSE(page("totalPage").isVisible());

    chooseTab("tabWeek");
    EXPECT_FLOAT_EQ(pages().scrollPosition().x, width);
    EXPECT_EQ(status().selectedTab(), 1);
    EXPECT_FALSE(page("totalPage").isVisible()) << "at 640 the last page is still out of view";

    chooseTab("tabTotal");
    EXPECT_FLOAT_EQ(pages().scrollPosition().x, 2 * width);
    EXPECT_TRUE(page("totalPage").isVisible());

    // A swipe back selects the week's tab, and the last page goes.
    const float y = pages().localToGlobal({0, 200}).y;
    // The finger moves 480 to the right within a quarter of a second, which brings back the page
    // on the left. The height is taken 200 below the top of the pages so that the drag starts on
    // them.
    ui().drag({80, y}, {560, y}, engine::Seconds{0.25});
    ui().advance(0.8);
    EXPECT_FLOAT_EQ(pages().scrollPosition().x, width);
    EXPECT_EQ(status().selectedTab(), 1);
    EXPECT_FALSE(page("totalPage").isVisible());

    chooseTab("tabToday");
    EXPECT_FLOAT_EQ(pages().scrollPosition().x, 0.0f);
    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
}

TEST_F(StatusFlow, TodayListsTheDaysRewardsWithTheirAmountsAndPictures) {
    // Sign-up falls on Sunday, so the Monday visit is the second day and brings the attendance
    // reward that heads the list.
    calendar.setNow(MONDAY - DAY);
    bootToMenu();
    grant(2, "1_1"); // yesterday's: not listed
    visitAt(MONDAY);
    grant(2, "2_3");
    grant(11, "3"); // the third win of stage 3: its background
    openProfile();
    openStatus();
    auto& today = page("todayPage");
    EXPECT_EQ(
        texts(today, "historyTitle"),
        (std::vector<std::string>{"2일 출석 보상", "Lesson 2 - 3 연습 문제 완료", "Stage 3 3회 미션 성공"}));
    EXPECT_EQ(texts(today, "historyAmount"), (std::vector<std::string>{"50G", "20G", "아이템"}));
    // Gold rows share one picture, while an item's row shows the item itself.
    EXPECT_EQ(pictures(*today.findByName("historyRow0")), (std::vector<std::string>{"historyGold"}));
    EXPECT_EQ(pictures(*today.findByName("historyRow2")), (std::vector<std::string>{"btn_deco/btn_bg_2"}));
    // 50 for attendance and 20 for the practice. The item is listed but adds no gold, and
    // yesterday's reward is left out.
    EXPECT_EQ(textOf(today, "goldToday"), "70");
}

TEST_F(StatusFlow, TheWeekChartsSevenDaysAndListsTheDaysSinceTheFirstSignIn) {
    // Signed up on Saturday; Sunday a first practice (170 with the day's reward); today a visit.
    calendar.setNow(MONDAY - 2 * DAY);
    bootToMenu();
    visitAt(MONDAY - DAY);
    // With Sunday's attendance reward of 50 and the 20 for a finished practice, the first-practice
    // reward of 100 makes 170.
    grant(1, "1_1");
    grant(2, "1_1");
    visitAt(MONDAY);
    openProfile();
    openStatus();
    chooseTab("tabWeek");
    auto& week = page("weekPage");
    // The chart is divided in thirds: with 300 at the top, the two labelled lines stand at 200 and
    // 100.
    EXPECT_EQ(textOf(week, "upperLabel"), "200") << "170 raises the top to 300";
    EXPECT_EQ(textOf(week, "lowerLabel"), "100");
    auto* graph = dynamic_cast<GraphUtil*>(week.findByName("graph"));
    ASSERT_NE(graph, nullptr);
    // The chart always has seven values, so the four days before the sign-up are filled with 0.
    // The sign-up day itself is also 0, as no gold was earned on it.
    EXPECT_EQ(graph->values(), (std::vector<int>{50, 170, 0, 0, 0, 0, 0})) << "newest first";
    // Seven points are joined by six lines.
    EXPECT_EQ(graph->lines().size(), 6u);
    EXPECT_FLOAT_EQ(graph->maximum(), 300.0f);
    EXPECT_EQ(graph->numChildren(), 7u) << "a marker on every point";
    EXPECT_EQ(textOf(week, "chartDate0"), "TODAY");
    EXPECT_EQ(textOf(week, "chartDate1"), "12/28");
    EXPECT_EQ(textOf(week, "chartDate2"), "12/27");
    EXPECT_EQ(week.findByName("chartDate3"), nullptr) << "nothing before the first sign-in";
    // Unlike the chart's values, the table is not filled up to seven: it has three rows, from
    // today back to the sign-up.
    EXPECT_EQ(texts(week, "weekDay"), (std::vector<std::string>{"TODAY", "12/28", "12/27"}));
    EXPECT_EQ(texts(week, "weekGold"), (std::vector<std::string>{"50 G", "170 G", "0 G"}));
}

TEST_F(StatusFlow, TheTotalsShowBalancesAttendanceProgressAndScores) {
    // Twenty days in a row, ending today.
    calendar.setNow(MONDAY - 19 * DAY);
    bootToMenu();
    for (int day = 18; day >= 0; --day)
        visitAt(MONDAY - day * DAY);
    grant(4); // lesson 1's reward
    // Starting from the defaults keeps the untouched chapters at -1, the value for a chapter
    // without a score.
    std::vector<std::vector<int>> progress = AppSettings::DEF_PROGRESS_STUDY();
    progress[0] = {100, 80, 0, -1, -1, -1, -1, -1};
    progress[1][6] = 55;
    ASSERT_TRUE(LocalSaveData::setProgressStudy(progress));
    ASSERT_TRUE(LocalSaveData::setGemStone(40));
    openProfile();
    openStatus();
    chooseTab("tabTotal");
    auto& total = page("totalPage");
    // Compared with the record and not with a fixed number, since twenty days of rewards have gone
    // into the balance.
    EXPECT_EQ(textOf(total, "goldTotal"), std::to_string(LocalSaveData::gold()) + " G");
    EXPECT_EQ(textOf(total, "gemTotal"), "40 S");
    EXPECT_EQ(textOf(total, "studyDaysTotal"), "20 일");
    // With twenty days counted, ten more lead to day 30 for the total, while one more leads to day
    // 21 for the days in a row.
    EXPECT_EQ(textOf(total, "nextTotalReward"), "다음 보상까지10 일");
    EXPECT_EQ(textOf(total, "longestRunTotal"), "20 일");
    EXPECT_EQ(textOf(total, "nextRunReward"), "다음 보상까지1 일");

    // Eight circles for the chapters and one gift at the end. Three are filled because 100, 80 and
    // 0 are all scores; a 0 counts as done, a -1 does not. The gift is marked because the lesson's
    // reward was granted above.
    EXPECT_EQ(pictures(*total.findByName("progressLesson1")),
              (std::vector<std::string>{"progressCircle_s", "progressCircle_s", "progressCircle_s",
                                        "progressCircle_n", "progressCircle_n", "progressCircle_n",
                                        "progressCircle_n", "progressCircle_n", "gift_s"}));
    // Lesson 2 has a score but no reward, so its last picture is the unmarked gift.
    EXPECT_EQ(pictures(*total.findByName("progressLesson2")).back(), "gift_n");

    struct Cell {
        const char* name;
        const char* badge;
        const char* text;
    };
    // A score of 100 has its own badge, and lower ones down to 0 share another. The names count
    // from 1 while the record counts from 0, so progress[1][6] is shown as 2-7.
    for (const Cell& c :
         {Cell{"score1-1", "scoreCircle_perfect", "100"}, Cell{"score1-2", "scoreCircle_normar", "80"},
          Cell{"score1-3", "scoreCircle_normar", "0"}, Cell{"score1-4", "scoreCircle_empty", ""},
          Cell{"score2-7", "scoreCircle_normar", "55"}}) {
        SCOPED_TRACE(c.name);
        auto* cell = total.findByName(c.name);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(pictures(*cell), (std::vector<std::string>{c.badge}));
        // An empty text in the table means that no score label may exist in the cell, not that
        // there is one without words.
        EXPECT_EQ(texts(*cell, "scoreText"),
                  *c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
    }
    EXPECT_EQ(total.findByName("score2-8"), nullptr) << "lesson 2 has seven chapters";
    EXPECT_EQ(textOf(*total.findByName("score2-7"), "scoreLabel"), "2-7");
}

// Back from the status screen stops the request still in flight: the profile's posts here.
struct ScriptedStatus : AppFixture {
    // The requests here go to the scripted client, where they stay in flight until answered. If an
    // assertion fails in this method, GoogleTest does not run the test's body.
    void SetUp() override {
        AppFixture::SetUp();
        useMemorySaveRecord();
        ASSERT_TRUE(LocalSaveData::setSignInState(4));
        boot();
        ui().advance(4.5);
        ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    }
    // Counts just the requests still without an answer, by the end of their URL, so other traffic
    // from the start does not disturb the number.
    [[nodiscard]] std::size_t pendingBoardRequests() const {
        std::size_t count = 0;
        for (const auto& sent : http->pending())
            count += sent.request.url.ends_with("/getBoardList") ? 1 : 0;
        return count;
    }
};

// The status screen tries to count the new day on opening. When the write fails, it must say so,
// keep the old count and still build its pages.
TEST_F(ScriptedStatus, ADayThatCannotBeStoredIsToldAndThePagesStillShow) {
    ASSERT_TRUE(ui().tap("profileBarButton"));
    ui().advance(0.5);
    auto* profile = dynamic_cast<ProfileView*>(Root::viewControl()->navigator().activeScreen());
    ASSERT_NE(profile, nullptr);
    profile->panel().scrollToPage(1, 0, engine::Seconds{0});
    ui().advance(0.05);
    // The next day begins while the disk is full.
    calendar.setNowMilliseconds(calendar.nowMilliseconds() + DAY * 1000);
    // Set after the start and the profile are done, so that the write made on opening the status
    // is the one that fails.
    memoryStore->setWriteFailure("disk full");
    const int counted = LocalSaveData::totalAttendance();
    ASSERT_TRUE(ui().tap("statusPage"));
    ui().advance(0.6);
    ASSERT_EQ(activeScreen(), ViewID::STATUS_VIEW);
    EXPECT_NE(ui().findByText(Services::SYS_TXT()[std::string(LocalSaveData::WRITE_FAILED_TEXT)]), nullptr);
    auto* status = dynamic_cast<StatusView*>(Root::viewControl()->navigator().activeScreen());
    EXPECT_TRUE(status->isBuilt());
    EXPECT_EQ(LocalSaveData::totalAttendance(), counted) << "nothing was counted";
    // The page's figures agree with the record, so the learner is not shown a day that was never
    // stored.
    EXPECT_EQ(status->status().summary.studyDays, counted);
}

// Opening the profile sends a board request that nobody answers. It stays in flight under the
// status screen, and going back has to cancel it before the new profile sends its own.
TEST_F(ScriptedStatus, BackCancelsTheRequestInFlight) {
    ASSERT_TRUE(ui().tap("profileBarButton"));
    ui().advance(0.5);
    ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
    auto* profile = dynamic_cast<ProfileView*>(Root::viewControl()->navigator().activeScreen());
    profile->panel().scrollToPage(1, 0, engine::Seconds{0});
    ui().advance(0.05);
    ASSERT_TRUE(ui().tap("statusPage"));
    ui().advance(0.5);
    ASSERT_EQ(activeScreen(), ViewID::STATUS_VIEW);
    // Shows that moving forward to the status leaves the request alone; otherwise the check after
    // back would prove nothing about cancelling.
    ASSERT_EQ(pendingBoardRequests(), 1u);
    ui().back();
    ui().advance(0.5);
    ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
    // The history keeps cancelled requests, the pending list does not. Two sent and one pending
    // together show that the first was stopped and the second belongs to the new profile.
    std::size_t sent = 0;
    for (const auto& request : http->history())
        sent += request.request.url.ends_with("/getBoardList") ? 1 : 0;
    EXPECT_EQ(sent, 2u) << "the profile built anew asks again";
    EXPECT_EQ(pendingBoardRequests(), 1u) << "only the new one is still in flight";
}

} // namespace
} // namespace app::testing
