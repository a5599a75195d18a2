// What the status screens read: the chart's top value, today's history rows, the days listed since
// the first sign-in, the gold of each day across a month's end and a daylight-saving change, and the
// totals. The record is filled by the real managers on a calendar the tests set.
#include "src/app/LearningStatus.h"

#include "EconomyFixture.h"
#include "src/app/ItemManager.h"
#include "src/app/RewardCheck.h"
#include "src/app/RewardManager.h"

using app::LearningStatus;
using app::LocalSaveData;
using app::RewardManager;
using economy_testing::EconomyFixture;

namespace {

// Publishes real reward and item managers into the services, so the records the status is read
// from come from the same code the app runs. The base SetUp has to install the services first.
struct StatusTest : EconomyFixture {
    RewardManager rewards;
    app::ItemManager items;

    void SetUp() override {
        EconomyFixture::SetUp();
        app::Services::Owned managers;
        managers.rewardManager = &rewards;
        managers.itemManager = &items;
        app::Services::publish(managers);
    }

    void at(int year, int month, int day, int hour = 12, int minute = 0) {
        // The time is given in the calendar's current zone, so a test that changes the zone must
        // do so before its first call. DateUtils keeps a local date of its own, which is refreshed
        // right after the clock moves.
        calendar.setNow(calendar.fromLocal(year, month, day, hour, minute, 0));
        app::DateUtils::initLocalDate();
    }
    // A visit of the main menu: attendance, then the first sign-in or the day's reward.
    void visit(int year, int month, int day, int hour = 12) {
        // The attendance check depends on the date, so the clock is set first.
        at(year, month, day, hour);
        ASSERT_TRUE(app::RewardCheck::countAttendanceAndCheckRewards());
    }
    void grant(int typeNo, const std::string& info = "") { ASSERT_TRUE(rewards.addRewardData(typeNo, info)); }
    [[nodiscard]] LearningStatus read() {
        // Refreshes the date again, so the status is read for the day the calendar shows now.
        app::DateUtils::initLocalDate();
        return LearningStatus::read(rewards);
    }
    [[nodiscard]] static std::vector<std::string> listedDays(const LearningStatus& status) {
        std::vector<std::string> days;
        for (const auto& row : status.week.listed)
            days.push_back(row.day);
        return days;
    }
};

TEST(LearningStatusTop, IsOneHundredFiftyUnlessTheLargestDayIsMoreThenAMultipleOfOneHundredFifty) {
    struct Case {
        int largest;
        int top;
    };
    // The value is rounded up to a multiple of 150, with 150 as the least: 151 needs two steps and
    // gives 300, 450 is already a multiple and stays, and 1000 needs seven steps and gives 1050.
    for (const Case& c : {Case{0, 150}, Case{149, 150}, Case{150, 150}, Case{151, 300}, Case{170, 300},
                          Case{300, 300}, Case{301, 450}, Case{450, 450}, Case{451, 600}, Case{1000, 1050}}) {
        SCOPED_TRACE(c.largest);
        // The largest value sits in the middle of the week, so taking only the last day would
        // fail.
        EXPECT_EQ(LearningStatus::topValue({0, 0, c.largest, 0, 0, 0, 0}), c.top);
    }
}

TEST(LearningStatusHistory, RowsNameTheRewardItsAmountAndItsPicture) {
    struct Case {
        int typeNo;
        std::string info;
        LearningStatus::HistoryRow want;
    };
    // The info text fills the title: "2_3" becomes "2 - 3". For backgrounds it also selects the
    // picture, one lower than the stage: 3 gives btn_bg_2. Stage 11 and "three" match none of the
    // ten pictures, so the icon stays empty while the title still shows the text.
    const Case cases[] = {
        {2, "2_3", {"Lesson 2 - 3 연습 문제 완료", "20G", "historyGold"}},
        {16, "20", {"20일 누적 출석 보상", "200G", "historyGold"}},
        {13, "", {"최초 로그인 보상", "아이템", "btn_deco/btn_breast_0"}},
        {5, "", {"Lesson 2 학습 완료", "아이템", "btn_deco/btn_head_14"}},
        // A background is the picture of its stage, counted from 0.
        {11, "3", {"Stage 3 3회 미션 성공", "아이템", "btn_deco/btn_bg_2"}},
        {11, "10", {"Stage 10 3회 미션 성공", "아이템", "btn_deco/btn_bg_9"}},
        {11, "11", {"Stage 11 3회 미션 성공", "아이템", ""}},
        {11, "three", {"Stage three 3회 미션 성공", "아이템", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want.title);
        const auto& kind = RewardManager::getInfoByTypeNo(c.typeNo);
        // The record's time is 0 because no expected column depends on it.
        const auto row = LearningStatus::historyRow({c.typeNo, kind.type, kind.sub, c.info, 0});
        EXPECT_EQ(row.title, c.want.title);
        EXPECT_EQ(row.amount, c.want.amount);
        EXPECT_EQ(row.icon, c.want.icon);
    }
}

TEST_F(StatusTest, TodayListsOnlyTodaysRewardsInTheirOrder) {
    // The first sign-in and a reward on the day before, neither of which may appear in today's
    // rows.
    visit(2026, 4, 20);
    grant(2, "1_1");
    visit(2026, 4, 21, 9);
    grant(2, "2_3");
    // The last minute of the day still belongs to today.
    at(2026, 4, 21, 23, 59);
    grant(12);
    // A record the app does not know, as a damaged list could hold.
    auto list = LocalSaveData::rewardStatus().value();
    // Type 99 has no entry to take a title from, but it carries an amount and today's time.
    list.push_back({99, "gold", 10, "", calendar.now()});
    ASSERT_TRUE(LocalSaveData::setRewardStatus(list));

    const auto status = read();
    std::vector<std::string> titles;
    for (const auto& row : status.history)
        titles.push_back(row.title);
    // Three rows for four records: the unknown one gets no row, yet its 10 gold is part of the sum
    // below.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"2일 출석 보상", "Lesson 2 - 3 연습 문제 완료", "게임 보너스 획득"}));
    // Attendance 50, the exercise 20, the game bonus 20 and the unknown record 10 make 100.
    EXPECT_EQ(status.summary.goldToday, 50 + 20 + 20 + 10) << "the day's sum counts every gold record";
}

TEST_F(StatusTest, ALearnerWhoSignedUpTodaySeesOnlyTodayButSevenValues) {
    visit(2026, 4, 21, 9);
    const auto status = read();
    EXPECT_EQ(listedDays(status), (std::vector<std::string>{"TODAY"}));
    // The chart keeps its seven days whatever the list shows, so the list and the gold array must
    // not be indexed by the same count.
    EXPECT_EQ(status.week.gold.size(), 7u);
}

TEST_F(StatusTest, WithoutAFirstSignInRecordTodayAndTheFivePreviousDatesAreListed) {
    at(2026, 4, 21);
    const auto status = read();
    // Without a first sign-in to limit it, the list reaches its full length of six, one less than
    // the chart.
    EXPECT_EQ(listedDays(status),
              (std::vector<std::string>{"TODAY", "04/20", "04/19", "04/18", "04/17", "04/16"}));
    EXPECT_EQ(status.week.gold, (std::array<int, 7>{}));
    EXPECT_EQ(status.week.top, 150);
    // The two labels stand at two thirds and one third of the top value: 100 and 50 of 150.
    EXPECT_EQ(status.week.upperLabel, 100);
    EXPECT_EQ(status.week.lowerLabel, 50);
    EXPECT_TRUE(status.history.empty());
    for (const auto& row : status.week.listed)
        EXPECT_EQ(row.gold, "0 G");
}

TEST_F(StatusTest, TheDaysSinceTheFirstSignInAreListedNewestFirst) {
    visit(2026, 4, 19, 10);
    visit(2026, 4, 21, 8);
    const auto status = read();
    // The 20th is listed although nobody signed in: the list runs over dates since the first
    // sign-in, not over visits.
    EXPECT_EQ(listedDays(status), (std::vector<std::string>{"TODAY", "04/20", "04/19"}));
    EXPECT_EQ(status.week.listed[0].gold, "50 G");
    EXPECT_EQ(status.week.listed[1].gold, "0 G") << "a day without a visit";
}

TEST_F(StatusTest, AWeekAcrossAMonthsEndKeepsEachDaysGoldOnItsOwnDate) {
    visit(2026, 2, 24, 9);
    at(2026, 2, 28, 23, 59);
    // One minute before the month ends; the visit that follows falls in the first hour of 1 March.
    // The two rewards are close in time but belong to different dates.
    grant(9, "1");
    visit(2026, 3, 1, 0);
    visit(2026, 3, 2, 7);
    const auto status = read();
    // The first sign-in on 24 February is six days back, so the six rows end at the 25th.
    EXPECT_EQ(listedDays(status),
              (std::vector<std::string>{"TODAY", "03/01", "02/28", "02/27", "02/26", "02/25"}));
    // Oldest first, the reverse of the list: index 0 is 24 February, index 4 the 28th with its
    // 200, and index 6 is today. The first sign-in gives an item, so its day shows 0.
    EXPECT_EQ(status.week.gold, (std::array<int, 7>{0, 0, 0, 0, 200, 50, 50}));
    EXPECT_EQ(status.week.top, 300) << "200 raised to 50 x 6";
    EXPECT_EQ(status.week.upperLabel, 200);
    EXPECT_EQ(status.week.lowerLabel, 100);
}

TEST_F(StatusTest, ADaylightSavingChangeLosesNoGoldAndShiftsNoDate) {
    // New York springs forward on 8 March 2026: that day has 23 hours.
    calendar.setZone("America/New_York");
    visit(2026, 3, 3, 9);
    // Half an hour before midnight, with the next grant half an hour after it: an error of one
    // hour in a day's start would move one of them to the wrong date.
    at(2026, 3, 8, 23, 30);
    grant(2, "1_1");
    at(2026, 3, 9, 0, 30);
    grant(12);
    visit(2026, 3, 9, 8);
    const auto status = read();
    EXPECT_EQ(listedDays(status),
              (std::vector<std::string>{"TODAY", "03/08", "03/07", "03/06", "03/05", "03/04"}));
    EXPECT_EQ(status.week.gold, (std::array<int, 7>{0, 0, 0, 0, 0, 20, 20 + 50}));
    // Each start must be a local midnight. Going back a fixed 24 hours from 9 March would land at
    // 23:00 on 7 March and list the wrong date.
    EXPECT_EQ(status.week.dayStarts[6] - status.week.dayStarts[5], 23 * 3600);
}

TEST_F(StatusTest, TheTotalsCountDownToTheNextAttendanceRewards) {
    struct Case {
        int days;
        const char* nextTotal;
        const char* nextRun;
    };
    // Every day in a row from 1 January: the run is as long as the count.
    const Case cases[] = {{20, "다음 보상까지10 일", "다음 보상까지1 일"},
                          {21, "다음 보상까지9 일", "다음 보상까지7 일"}};
    // Kept outside the cases, so the second one adds only day 21 to the same record instead of
    // starting again.
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        for (; day < c.days; ++day)
            visit(2026, 1, 1 + day, 10);
        const auto status = read();
        EXPECT_EQ(status.totals.studyDays, std::to_string(c.days) + " 일");
        EXPECT_EQ(status.totals.longestRun, std::to_string(c.days) + " 일");
        EXPECT_EQ(status.totals.nextTotalReward, c.nextTotal);
        EXPECT_EQ(status.totals.nextRunReward, c.nextRun);
        EXPECT_EQ(status.summary.studyDays, c.days);
        EXPECT_EQ(status.summary.consecutiveDays, c.days);
    }
}

TEST_F(StatusTest, TheTotalsShowTheBalancesTheProgressAndTheLessonRewards) {
    // Prepares the progress record before single entries are set; chapters left untouched then
    // read as -1.
    ASSERT_TRUE(LocalSaveData::applyFirstStartDefaults());
    visit(2026, 4, 21);
    ASSERT_TRUE(LocalSaveData::setGold(1250));
    ASSERT_TRUE(LocalSaveData::setGemStone(30));
    // Lesson and chapter count from 0 here, so these are the first and the last chapter of lesson
    // 2.
    ASSERT_TRUE(LocalSaveData::setProgressEntry(1, 0, 100));
    ASSERT_TRUE(LocalSaveData::setProgressEntry(1, 6, 0));
    grant(5); // lesson 2's reward
    const auto status = read();
    EXPECT_EQ(status.totals.gold, "1250 G");
    EXPECT_EQ(status.totals.gems, "30 S");
    // Setting the balance leaves no reward record, and the first sign-in gave an item, so there is
    // no gold to count for today.
    EXPECT_EQ(status.summary.goldToday, 0) << "today's gold, not the balance";
    ASSERT_EQ(status.totals.lessons.size(), 5u);
    std::vector<std::size_t> chapters;
    for (const auto& lesson : status.totals.lessons)
        chapters.push_back(lesson.scores.size());
    EXPECT_EQ(chapters, (std::vector<std::size_t>{8, 7, 8, 8, 8}));
    // A score of 0 stays distinct from -1, so a chapter finished with no points is not shown as
    // one without a score.
    EXPECT_EQ(status.totals.lessons[1].scores, (std::vector<int>{100, -1, -1, -1, -1, -1, 0}));
    // Only the lesson whose reward is on record is marked, which shows that the mark follows the
    // reward's own lesson.
    EXPECT_FALSE(status.totals.lessons[0].rewarded);
    EXPECT_TRUE(status.totals.lessons[1].rewarded);
}

} // namespace
