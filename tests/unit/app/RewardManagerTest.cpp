/*
 * Drives the reward rules from the outside: a test sets a local date and time, runs the main menu
 * check, then reads what landed in LocalSaveData, in the shown toasts and in the scripted server's
 * request history. Other tests call RewardManager directly on hand-made records, to pin down its
 * time limits, titles and callback order. The saved record list is the state they share, so a test
 * can plant a history by overwriting it. Time comes from the fixture's calendar and stands still
 * between visits, which lets a record's time be compared for equality with now().
 */
#include "src/app/RewardManager.h"

#include "EconomyFixture.h"
#include "src/app/ItemManager.h"
#include "src/app/RewardCheck.h"

#include <nlohmann/json.hpp>

using app::LocalSaveData;
using app::RewardManager;
using app::RewardRecord;
using economy_testing::EconomyFixture;
using economy_testing::Server;

namespace {

// Both managers are members, so they live as long as the test and keep their addresses while
// check() publishes pointers to them.
struct RewardTest : EconomyFixture {
    RewardManager rewards;
    app::ItemManager items;

    // A visit of the main menu at a local date and time: attendance, then the first sign-in
    // reward or the day's attendance reward.
    void visit(int year, int month, int day, int hour = 12, int minute = 0) {
        // An ASSERT in a helper returns from the helper only. A failed visit marks the test as
        // failed, but the caller carries on with its next line.
        ASSERT_TRUE(check(year, month, day, hour, minute).ok());
    }
    engine::Status check(int year, int month, int day, int hour = 12, int minute = 0) {
        // The clock has to be moved before initLocalDate() runs, so that the local date is set up
        // for the day being visited and not for the one before.
        calendar.setNow(calendar.fromLocal(year, month, day, hour, minute, 0));
        app::DateUtils::initLocalDate();
        app::Services::Owned managers;
        managers.rewardManager = &rewards;
        managers.itemManager = &items;
        app::Services::publish(managers);
        return app::RewardCheck::countAttendanceAndCheckRewards();
    }
    // A status that cannot be read gives the same empty list as one with no records, so an empty
    // result alone does not tell the two apart.
    static std::vector<RewardRecord> records() {
        return LocalSaveData::rewardStatus().value_or(std::vector<RewardRecord>{});
    }
    // Fills type and sub from the manager's own table, so a test names just the number, info and
    // time, and the whole record can still be compared with a saved one.
    RewardRecord record(int type_no, std::string info, std::int64_t time) {
        const auto& kind = RewardManager::getInfoByTypeNo(type_no);
        return {type_no, kind.type, kind.sub, std::move(info), time};
    }
};

// The part of a record that the expectations care about. Leaving out time, type and sub lets one
// table row describe a grant whatever day it falls on.
struct Granted {
    int type_no;
    std::string info;
    friend bool operator==(const Granted&, const Granted&) = default;
};

} // namespace

namespace app {
// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to sit in the
// namespace of ToastEntry. Elsewhere a failed comparison would not print the icon and title.
void PrintTo(const ToastEntry& t, std::ostream* os) {
    *os << "{" << t.icon << ", \"" << t.title << "\"}";
}
} // namespace app

namespace {

// Declared in the same unnamed namespace as Granted, for the same lookup reason.
void PrintTo(const Granted& g, std::ostream* os) {
    *os << "{" << g.type_no << ", \"" << g.info << "\"}";
}

} // namespace

TEST_F(RewardTest, TitlesPutTheInfoInPlaceOfTheFirstHash) {
    struct Case {
        int type_no;
        std::string info;
        std::string want;
    };
    // The rows cover the edge cases of the info text. Only the first underscore becomes " - ", so
    // "1_2_3" reads "1 - 2_3"; an empty info leaves the hash standing; and a title without a hash,
    // as for 12, ignores the info.
    for (const auto& c : {Case{2, "2_3", "Lesson 2 - 3 연습 문제 완료"}, Case{14, "12", "12일 출석 보상"},
                          Case{10, "7", "Stage 7회 미션 성공"}, Case{1, "1_2_3", "Lesson 1 - 2_3 학습 완료"},
                          Case{13, "", "최초 로그인 보상"}, Case{1, "", "Lesson # 학습 완료"},
                          Case{12, "3", "게임 보너스 획득"}}) {
        EXPECT_EQ(RewardManager::titleOf(c.type_no, c.info), c.want) << c.type_no << " " << c.info;
    }
    // A number outside the table yields an entry with an empty type instead of an error, so
    // callers can recognise an unknown kind by that.
    EXPECT_EQ(RewardManager::getInfoByTypeNo(99).type, "");
}

TEST_F(RewardTest, TableHoldsSixteenKindsAndTheTenthDayAmountIsTheGrantedOne) {
    const auto& data = RewardManager::DATA();
    // Entry 0 is an empty placeholder, so that a type number can index the table directly. The
    // loop therefore runs from 1 up to and including KIND_COUNT.
    EXPECT_EQ(data[0].type, "");
    int onceKinds = 0;
    for (int i = 1; i <= RewardManager::KIND_COUNT; ++i) {
        EXPECT_FALSE(data[i].type.empty()) << i;
        EXPECT_EQ(data[i].title, RewardManager::TITLE_BY_TYPE_NO()[i]);
        onceKinds += data[i].once;
    }
    EXPECT_EQ(onceKinds, 10); // 1, 3-9, 11, 13
    EXPECT_EQ(data[11].sub, -1);
    EXPECT_EQ(data[13].type, "decoBreast");
    // For a gold kind, sub is the amount, so the table and the constant have to agree or the
    // records would add up to a different sum from the one granted.
    EXPECT_EQ(data[16].sub, RewardManager::TENTH_DAY_GOLD);
}

// Each case visits the main menu on the given days (offsets from 1 March 2026) and looks at what
// the last visit granted.
TEST_F(RewardTest, DailyAttendanceRewards) {
    const std::string GOLD = RewardManager::GOLD_ICON;
    struct Case {
        const char* name;
        // Must hold at least one day, because the last entry is the visit under test and is read
        // with back().
        std::vector<int> days;
        std::vector<Granted> granted;
        std::vector<app::ToastEntry> toasts;
        int gold;
    };
    const std::vector<Case> cases{
        {"first day: the first sign-in reward only",
         {0},
         {{13, ""}},
         {{app::ItemManager::itemPicture("decoBreast", 0), "최초 로그인 보상 (카메라)"}},
         0},
        {"second day", {0, 1}, {{14, "2"}}, {{GOLD, "2일 출석 보상 (50G)"}}, 50},
        {"seventh day in a row",
         {0, 1, 2, 3, 4, 5, 6},
         {{14, "7"}, {15, ""}},
         {{GOLD, "7일 출석 보상 (50G)"}, {GOLD, "일주일 개근 보상 (200G)"}},
         250},
        {"eighth day in a row: the week reward is younger than a week",
         {0, 1, 2, 3, 4, 5, 6, 7},
         {{14, "8"}},
         {{GOLD, "8일 출석 보상 (50G)"}},
         50},
        {"tenth day, not in a row",
         {0, 2, 4, 6, 8, 10, 12, 14, 16, 18},
         {{16, "10"}},
         {{GOLD, "10일 누적 출석 보상 (200G)"}},
         RewardManager::TENTH_DAY_GOLD},
        {"tenth day in a row, week reward three days old",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {{16, "10"}},
         {{GOLD, "10일 누적 출석 보상 (200G)"}},
         RewardManager::TENTH_DAY_GOLD},
        {"fourteenth day in a row: the week reward is a week old",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         {{14, "14"}, {15, ""}},
         {{GOLD, "14일 출석 보상 (50G)"}, {GOLD, "일주일 개근 보상 (200G)"}},
         250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh start: the expected day numbers, such as "2" for offsets 0 and
        // 1, hold only if no attendance is left over from the case before.
        start(Server::Scripted);
        // Visits all days but the last. Writing i + 1 < size() avoids subtracting from an unsigned
        // size, and with a single day the loop does not run at all.
        for (std::size_t i = 0; i + 1 < c.days.size(); ++i)
            visit(2026, 3, 1 + c.days[i]);
        // Taken after the earlier visits, so the differences below belong to the last visit alone.
        // On the seventh day that is 50 for the day plus 200 for the week, 250 in all.
        const int goldBefore = LocalSaveData::gold();
        const std::size_t toastsBefore = toasts.shown.size();
        visit(2026, 3, 1 + c.days.back());

        std::vector<Granted> granted;
        // The clock still stands at the moment of the last visit, so an equal time picks out its
        // grants. Earlier visits were at noon on other days and do not match.
        for (const auto& r : records())
            if (r.time == calendar.now())
                granted.push_back({r.type_no, r.info});
        EXPECT_EQ(granted, c.granted);
        // Joins the entries of all new toasts into one list, so the comparison checks their order
        // and content but not how they were split over toasts.
        std::vector<app::ToastEntry> shown;
        for (std::size_t i = toastsBefore; i < toasts.shown.size(); ++i)
            shown.insert(shown.end(), toasts.shown[i].entries.begin(), toasts.shown[i].entries.end());
        EXPECT_EQ(shown, c.toasts);
        EXPECT_EQ(LocalSaveData::gold() - goldBefore, c.gold);

        // A return to the foreground later the same day grants nothing more.
        const auto after = records();
        visit(2026, 3, 1 + c.days.back(), 22);
        EXPECT_EQ(records(), after);
        EXPECT_EQ(LocalSaveData::gold() - goldBefore, c.gold);
    }
}

TEST_F(RewardTest, EveryGrantIsLoggedWithTheServer) {
    visit(2026, 3, 1);
    visit(2026, 3, 2);
    // The camera's item and reward 13, then the second day's reward.
    EXPECT_EQ(sentPaths(),
              (std::vector<std::string>{"/M1/addUserItemLog", "/M1/addRewardLog", "/M1/addRewardLog"}));
    // An ASSERT, because the next line indexes the third request and must not run on a shorter
    // history.
    ASSERT_EQ(scripted.history().size(), 3u);
    const auto& body = scripted.history()[2].request.body;
    EXPECT_NE(body.find("uniq_id=learner-1"), std::string::npos) << body;
    EXPECT_NE(body.find("type_no=14"), std::string::npos) << body;
    EXPECT_NE(body.find("info=2"), std::string::npos) << body;
}

TEST_F(RewardTest, PruningDropsRepeatableRecordsOlderThanAWeekOnTheNextRewardDay) {
    visit(2026, 3, 1);
    // By noon on 10 March this is nine days and three hours old, past the week, while the record
    // of 4 March is six days and three hours old and stays.
    const std::int64_t nineDaysAgo = calendar.fromLocal(2026, 3, 1, 9, 0, 0);
    const std::int64_t sixDaysAgo = calendar.fromLocal(2026, 3, 4, 9, 0, 0);
    auto list = records();
    list.push_back(record(2, "1_1", nineDaysAgo));
    list.push_back(record(1, "1_1", nineDaysAgo));
    list.push_back(record(2, "1_2", sixDaysAgo));
    (void)LocalSaveData::setRewardStatus(list);

    visit(2026, 3, 10);
    std::vector<Granted> left;
    for (const auto& r : records())
        left.push_back({r.type_no, r.info});
    // Of the two records from 1 March at 9:00, number 2 goes and number 1 stays, because a
    // once-only kind has to be remembered to keep it from being granted again. The kept records
    // hold their order and the new grant comes last.
    EXPECT_EQ(left, (std::vector<Granted>{{13, ""}, {1, "1_1"}, {2, "1_2"}, {14, "2"}}));
}

TEST_F(RewardTest, PruningWaitsForAnAttendanceRewardDay) {
    visit(2026, 3, 1);
    auto list = records();
    // Four weeks old on 1 March, so pruning would certainly remove it if it ran on the second
    // visit.
    list.push_back(record(2, "1_1", calendar.fromLocal(2026, 2, 1, 0, 0, 0)));
    (void)LocalSaveData::setRewardStatus(list);
    visit(2026, 3, 1, 18); // same day: no reward, so no pruning
    EXPECT_EQ(records(), list);
}

TEST_F(RewardTest, CheckRewardedBefore) {
    (void)LocalSaveData::setRewardStatus({record(1, "2_4", 100), record(13, "", 100)});
    struct Case {
        int type_no;
        std::string info;
        bool want;
    };
    // An empty info matches a record of that number whatever its info, so {1, ""} finds "2_4". A
    // given info has to match exactly, so "2_3" does not.
    for (const auto& c : {Case{1, "2_3", false}, Case{1, "2_4", true}, Case{1, "", true}, Case{13, "", true},
                          Case{3, "", false}}) {
        EXPECT_EQ(rewards.checkRewardedBefore(c.type_no, c.info), c.want) << c.type_no << " " << c.info;
    }
}

TEST_F(RewardTest, WeeklyGoldCountsGoldByLocalDayTodayLast) {
    // At 15:00 on 10 March the record of 3 March, 23:59:59, is only 6 days and 15 hours old. It is
    // still left out, which shows that the sum goes by calendar days and not by spans of 24 hours.
    calendar.setNow(calendar.fromLocal(2026, 3, 10, 15, 0, 0));
    app::DateUtils::initLocalDate();
    (void)LocalSaveData::setRewardStatus({
        record(2, "1_1", calendar.fromLocal(2026, 3, 3, 23, 59, 59)), // eight days ago: outside
        record(2, "1_2", calendar.fromLocal(2026, 3, 4, 0, 0, 0)),    // six days ago, first second
        record(14, "3", calendar.fromLocal(2026, 3, 9, 23, 59, 0)),   // yesterday at 23:59
        record(3, "1_2", calendar.fromLocal(2026, 3, 10, 0, 0, 0)),   // today at midnight
        record(13, "", calendar.fromLocal(2026, 3, 10, 9, 0, 0)),     // an item: no gold
        record(11, "2", calendar.fromLocal(2026, 3, 10, 9, 0, 0)),    // a background: no gold
        record(16, "10", calendar.fromLocal(2026, 3, 10, 14, 0, 0)),
    });
    // Index 6 is today and index 0 is six days ago, here 4 March. Today adds 200 for number 3 and
    // the tenth-day amount for number 16; the item and the background add nothing.
    EXPECT_EQ(rewards.getWeeklyGold(),
              (std::array<int, 7>{20, 0, 0, 0, 0, 50, 200 + RewardManager::TENTH_DAY_GOLD}));
}

// 604800 is seven days in seconds. A week reward exactly that old no longer blocks a new one,
// while one a second younger does. For today's reward a lesson record made now does not count, but
// the tenth-day record does.
TEST_F(RewardTest, WeekRewardAndTodaysRewardLookAtTheirOwnKinds) {
    calendar.setNow(calendar.fromLocal(2026, 3, 10, 12, 0, 0));
    app::DateUtils::initLocalDate();
    (void)LocalSaveData::setRewardStatus(
        {record(15, "", calendar.now() - 604800), record(2, "1_1", calendar.now())});
    EXPECT_FALSE(rewards.didWeekAttendanceReward());
    EXPECT_FALSE(rewards.didAttendanceRewardToday());
    (void)LocalSaveData::setRewardStatus(
        {record(15, "", calendar.now() - 604799), record(16, "10", calendar.now())});
    EXPECT_TRUE(rewards.didWeekAttendanceReward());
    EXPECT_TRUE(rewards.didAttendanceRewardToday());
}

TEST_F(RewardTest, ConfirmedGrantIsRecordedWhenAnyReplyArrives) {
    calendar.setNow(calendar.fromLocal(2026, 3, 10, 12, 0, 0));
    bool completed = false;
    std::vector<RewardRecord> seenInCallback;
    // Passing callbacks selects the confirmed form: the title comes back at once, but the record
    // waits for the reply. The success callback copies the records while it runs, since looking
    // afterwards could not show which came first.
    const std::string title = *rewards.addRewardData(
        5, "", [&] { completed = true, seenInCallback = records(); },
        [] { FAIL() << "no failure expected"; });
    EXPECT_EQ(title, "Lesson 2 학습 완료");
    EXPECT_TRUE(records().empty()) << "nothing counts before the server answers";
    ASSERT_TRUE(scripted.lastPending());
    // The reply is deliberately unreadable: its arrival is what confirms the grant, not its
    // content. drain() then delivers it to the callbacks.
    scripted.answerText(scripted.lastPending()->id, "not even JSON");
    tasks.drain();
    EXPECT_TRUE(completed);
    ASSERT_EQ(seenInCallback.size(), 1u) << "the record is saved before the caller hears of it";
    EXPECT_EQ(seenInCallback[0], record(5, "", calendar.now()));
}

TEST_F(RewardTest, WithTheServerUnreachable) {
    start(Server::Unreachable);
    calendar.setNow(calendar.fromLocal(2026, 3, 10, 12, 0, 0));

    // Unconfirmed: recorded at once, and it stays when the log request fails.
    EXPECT_EQ(*rewards.addRewardData(2, "1_3"), "Lesson 1 - 3 연습 문제 완료");
    EXPECT_EQ(records(), (std::vector<RewardRecord>{record(2, "1_3", calendar.now())}));

    // Confirmed: the failure is reported and nothing more is recorded.
    bool failed = false;
    bool completed = false;
    (void)rewards.addRewardData(
        6, "", [&] { completed = true; }, [&] { failed = true; });
    // Both waits matter. The first covers the confirmed request, the second lets the earlier
    // unconfirmed one end as well, so the last check sees the records after both failures.
    pumpUntil([&] { return failed; });
    pumpUntil([&] { return curl->pendingCount() == 0; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(records(), (std::vector<RewardRecord>{record(2, "1_3", calendar.now())}));
}

TEST_F(RewardTest, RestoreTakesTheServersLogInOrder) {
    // The rows mix the forms the log may take: type_no as number or text, info as text or number,
    // and two date formats. Number 99 is unknown and is left out of the restored list.
    auto log = app::Replies::rewardLog(R"([
        {"type_no": 13, "info": "", "log_dt": "2026-03-01 03:00:00"},
        {"type_no": "2", "info": "1_2", "log_dt": "2026-03-02T10:30:00.000Z"},
        {"type_no": 99, "info": "", "log_dt": "2026-03-02 10:30:00"},
        {"type_no": 16, "info": 10, "log_dt": "2026-03-10 00:00:00"}
    ])");
    ASSERT_TRUE(log) << log.error().message;
    (void)LocalSaveData::setRewardStatus({record(3, "5_5", 1)});
    app::DateUtils::initLocalDate(); // the server's times are read as UTC whatever the zone
    ASSERT_TRUE(RewardManager::restoreFromLog(*log).ok());
    const std::int64_t march1 = 1772334000; // 2026-03-01 03:00:00 UTC
    // The planted record {3, "5_5"} is gone, so restoring replaces the list and does not merge.
    // The times are offsets from 1 March 03:00: one day and 7.5 hours gives 2 March 10:30, and
    // nine days less three hours gives 10 March 00:00.
    EXPECT_EQ(records(), (std::vector<RewardRecord>{record(13, "", march1),
                                                    record(2, "1_2", march1 + 86400 + 7 * 3600 + 1800),
                                                    record(16, "10", march1 + 9 * 86400 - 3 * 3600)}));
}

// A full disk: a check whose writes fail shows nothing, tells the server nothing and changes
// nothing; the next check, once there is room, grants the day once, also after a restart.
TEST_F(RewardTest, AFullDiskNeverShowsAGrantItDidNotKeepAndNeverGrantsTwice) {
    // The days here are dates in March, not offsets as in the attendance cases above.
    struct Case {
        const char* name;
        std::vector<int> daysBefore; // visits of March 2026 that went well
        int failingDay;
        bool restartsBetween;
        std::vector<Granted> granted;
        int gold;
    };
    const Case cases[] = {
        {"the first visit's camera", {}, 1, false, {{13, ""}}, 0},
        {"the second day", {1}, 2, false, {{14, "2"}}, 50},
        {"the second day, with a restart before the next check", {1}, 2, true, {{14, "2"}}, 50},
        {"the seventh day in a row", {1, 2, 3, 4, 5, 6}, 7, false, {{14, "7"}, {15, ""}}, 250},
        {"the tenth day, after a restart",
         {1, 3, 5, 7, 9, 11, 13, 15, 17},
         19,
         true,
         {{16, "10"}},
         RewardManager::TENTH_DAY_GOLD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(Server::Scripted);
        for (int day : c.daysBefore)
            visit(2026, 3, day);
        const auto recordsBefore = records();
        const int goldBefore = LocalSaveData::gold();
        // A count of attended days, unlike c.daysBefore, which lists the dates visited.
        const int daysBefore = LocalSaveData::totalAttendance();
        const std::size_t toastsBefore = toasts.shown.size();
        const std::size_t sentBefore = scripted.history().size();

        disk->setWriteFailure("disk full");
        EXPECT_FALSE(check(2026, 3, c.failingDay, 9).ok());
        // The second failing check shows that the first did not mark the day as done in memory,
        // and that trying again on a full disk still has no effect.
        EXPECT_FALSE(check(2026, 3, c.failingDay, 10).ok()) << "a foreground return while still full";
        EXPECT_EQ(toasts.shown.size(), toastsBefore) << "no grant shown that was not kept";
        EXPECT_EQ(scripted.history().size(), sentBefore) << "the server hears of nothing not kept";
        disk->setWriteFailure(std::nullopt);
        EXPECT_EQ(records(), recordsBefore);
        EXPECT_EQ(LocalSaveData::gold(), goldBefore);
        EXPECT_EQ(LocalSaveData::totalAttendance(), daysBefore);
        if (c.daysBefore.empty()) {
            EXPECT_FALSE(items.hasItem("decoBreast", 0)) << "nor the camera";
        }

        // Stands in for a restart by resetting the attendance manager, so the next check has to
        // rely on what was saved.
        if (c.restartsBetween)
            app::AttendanceManager::resetForTests();
        visit(2026, 3, c.failingDay, 11);
        visit(2026, 3, c.failingDay, 12);
        std::vector<Granted> granted;
        // Collects from midnight on, so a record left by any of the four checks that day, at 9,
        // 10, 11 or 12, would show up as an extra grant.
        for (const auto& r : records())
            if (r.time >= calendar.fromLocal(2026, 3, c.failingDay, 0, 0, 0))
                granted.push_back({r.type_no, r.info});
        EXPECT_EQ(granted, c.granted) << "granted once";
        EXPECT_EQ(LocalSaveData::gold() - goldBefore, c.gold);
        EXPECT_EQ(LocalSaveData::totalAttendance(), daysBefore + 1);
        // One toast even on the seventh day, where two grants share it as two entries.
        EXPECT_EQ(toasts.shown.size(), toastsBefore + 1);
        // The camera adds an item log to its reward log, so the first visit sends 1 + 1 requests.
        // The seventh day sends 2 + 0, one for each grant.
        EXPECT_EQ(scripted.history().size(), sentBefore + c.granted.size() + (c.daysBefore.empty() ? 1 : 0))
            << "each kept grant (and the camera item) logged once";
        if (c.daysBefore.empty()) {
            EXPECT_TRUE(items.hasItem("decoBreast", 0));
        }
    }
}

// A lesson's item reward, confirmed by the server: its record and its item are stored together,
// or, when the record cannot be written on the answer, neither is and the reason says so.
TEST_F(RewardTest, AConfirmedItemRewardStoresItsRecordAndItsItemTogether) {
    struct Case {
        const char* name;
        bool alreadyOwned;
        bool diskFull;
    };
    for (const Case& c : {Case{"granted", false, false}, Case{"the item already owned", true, false},
                          Case{"a full disk on the answer", false, true}}) {
        SCOPED_TRACE(c.name);
        start(Server::Scripted);
        const std::vector<app::ItemRecord> before =
            c.alreadyOwned ? std::vector<app::ItemRecord>{{"decoBreast", 5}} : std::vector<app::ItemRecord>{};
        // Plants the owned item while the disk still accepts writes, and clears the list for the
        // other cases.
        ASSERT_TRUE(LocalSaveData::setItemStatus(before).ok());
        const std::size_t sentBefore = scripted.history().size();
        bool completed = false;
        std::optional<RewardManager::Failure> failure;
        rewards.addItemRewardData(
            4, [&] { completed = true; }, [&](RewardManager::Failure f) { failure = f; });
        EXPECT_TRUE(records().empty()) << "nothing counts before the server answers";
        ASSERT_TRUE(scripted.lastPending());
        // The disk fills up only after the request has gone out, so the failure strikes when the
        // answer is being stored. It is lifted again before the saved state is read.
        disk->setWriteFailure(c.diskFull ? std::optional<std::string>("disk full") : std::nullopt);
        scripted.answerText(scripted.lastPending()->id, "{}");
        tasks.drain();
        disk->setWriteFailure(std::nullopt);

        const auto items = LocalSaveData::itemStatus().value_or(std::vector<app::ItemRecord>{});
        const auto paths = sentPaths();
        // Counts only from the requests this grant sent, skipping those already in the history.
        const bool itemLogged = std::count(paths.begin() + static_cast<std::ptrdiff_t>(sentBefore),
                                           paths.end(), "/M1/addUserItemLog") == 1;
        if (c.diskFull) {
            EXPECT_EQ(failure, RewardManager::Failure::Storage);
            EXPECT_FALSE(completed);
            EXPECT_TRUE(records().empty());
            EXPECT_EQ(items, before);
            EXPECT_FALSE(itemLogged);
        } else {
            EXPECT_TRUE(completed);
            EXPECT_FALSE(failure);
            EXPECT_EQ(records(), (std::vector<RewardRecord>{record(4, "", calendar.now())}));
            EXPECT_EQ(items, (std::vector<app::ItemRecord>{{"decoBreast", 5}})) << "one item, never two";
            // An item that was already owned is neither added nor logged again, though the reward
            // itself still counts and completes.
            EXPECT_EQ(itemLogged, !c.alreadyOwned);
        }
    }
}
