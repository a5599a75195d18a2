/*
 * Checks the daily attendance count and the date helpers under it, with a clock set by hand and an
 * in-memory store. A visit sets the clock, refreshes the local date and lets AttendanceManager
 * count the day; the tests then read the stored dates, the total, the current and longest runs,
 * and the seven week flags. The cases are those where simple day arithmetic goes wrong: month
 * ends, clock changes, a clock set back, damaged lists and failed writes.
 */
#include "engine/platform/Calendar.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Random.h"
#include "src/app/AttendanceManager.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/utils/DateUtils.h"

#include <functional>

#include <gtest/gtest.h>

using app::AttendanceManager;
using app::DateUtils;
using app::LocalSaveData;
using Key = app::LocalSaveData::Key;

namespace {

struct AttendanceTest : ::testing::Test {
    engine::ManualCalendar calendar{0, "Asia/Seoul"};
    engine::SeededRandom random{1};

    // Also called from inside test loops, to begin a case with an empty store and nothing counted.
    void SetUp() override {
        LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>());
        app::Services::install({&calendar, &random});
        AttendanceManager::resetForTests();
        DateUtils::resetForTests();
    }
    void TearDown() override {
        LocalSaveData::resetForTests();
        app::Services::resetForTests();
    }

    // Noon local time of a date, so that the visit is well inside the day.
    void visit(int year, int month, int day) {
        // The clock has to be set before the local date is refreshed, and both before the day is
        // counted.
        calendar.setNow(calendar.fromLocal(year, month, day, 12, 0, 0));
        DateUtils::initLocalDate();
        // A fatal failure leaves only this helper; the calling test goes on to its next line.
        ASSERT_TRUE(AttendanceManager::init().ok());
    }
    // Index 6 is today and index 0 is six days back, so flags({5, 6}) means yesterday and today.
    static std::array<int, 7> flags(std::initializer_list<int> set) {
        std::array<int, 7> result{};
        for (int i : set)
            result[i] = 1;
        return result;
    }
};

} // namespace

TEST_F(AttendanceTest, FirstCountThenSameDayThenNextDay) {
    visit(2026, 3, 10);
    auto days = *LocalSaveData::attendanceDate();
    // The list has seven places from the first count on; days not attended hold 0 and today stands
    // last.
    EXPECT_EQ(std::count(days.begin(), days.begin() + 6, 0), 6);
    EXPECT_EQ(days[6], calendar.today());
    EXPECT_EQ(LocalSaveData::totalAttendance(), 1);
    EXPECT_EQ(LocalSaveData::currentCtnAttendance(), 1);
    EXPECT_EQ(LocalSaveData::maxCtnAttendance(), 1);
    EXPECT_EQ(AttendanceManager::weekAttendance, flags({6}));
    EXPECT_TRUE(AttendanceManager::didAttendToday);

    // One hour later is still the same day, so the total and the list must not change.
    calendar.setNow(calendar.now() + 3600);
    ASSERT_TRUE(AttendanceManager::init().ok());
    EXPECT_EQ(LocalSaveData::totalAttendance(), 1);
    EXPECT_EQ(*LocalSaveData::attendanceDate(), days);

    visit(2026, 3, 11);
    EXPECT_EQ(LocalSaveData::totalAttendance(), 2);
    EXPECT_EQ(LocalSaveData::currentCtnAttendance(), 2);
    EXPECT_EQ(LocalSaveData::maxCtnAttendance(), 2);
    EXPECT_EQ(AttendanceManager::weekAttendance, flags({5, 6}));
}

TEST_F(AttendanceTest, MonthAndYearEndsAreConsecutiveDays) {
    struct Boundary {
        int year, month, day, nextYear, nextMonth, nextDay;
    };
    for (const auto& b : {Boundary{2026, 1, 31, 2026, 2, 1}, Boundary{2026, 12, 31, 2027, 1, 1},
                          Boundary{2028, 2, 28, 2028, 2, 29}}) {
        // Begins each pair on an empty store, so a run of 2 can come only from its own two visits.
        SetUp();
        visit(b.year, b.month, b.day);
        visit(b.nextYear, b.nextMonth, b.nextDay);
        EXPECT_EQ(LocalSaveData::currentCtnAttendance(), 2) << b.year << "-" << b.month;
    }
}

TEST_F(AttendanceTest, MissedDayRestartsTheRunAndStaysUnflagged) {
    visit(2026, 5, 1);
    visit(2026, 5, 2);
    visit(2026, 5, 3);
    visit(2026, 5, 5); // 4th missed
    EXPECT_EQ(LocalSaveData::totalAttendance(), 4);
    EXPECT_EQ(LocalSaveData::currentCtnAttendance(), 1);
    EXPECT_EQ(LocalSaveData::maxCtnAttendance(), 3);
    // Seen from the 5th, the 1st to 3rd lie at 2, 3 and 4, and the missed 4th at 5. The longest
    // run keeps the 3 while the current one starts again at 1.
    EXPECT_EQ(AttendanceManager::weekAttendance, flags({2, 3, 4, 6}));
    for (int day = 6; day <= 10; ++day)
        visit(2026, 5, day);
    EXPECT_EQ(AttendanceManager::weekAttendance[0], 0); // the 4th, six days back
    // The 4th has now left the week, which spans the 5th to the 11th: seven flags and a run of
    // seven.
    visit(2026, 5, 11);
    EXPECT_EQ(AttendanceManager::weekAttendance, flags({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(LocalSaveData::currentCtnAttendance(), 7);
}

TEST_F(AttendanceTest, ClockSetBackCountsAsANewDay) {
    visit(2026, 5, 10);
    visit(2026, 5, 8);
    // The 8th differs from the last stored day, and that is enough to count it, although it is
    // earlier.
    EXPECT_EQ(LocalSaveData::totalAttendance(), 2);
}

TEST_F(AttendanceTest, DaylightSavingChangeKeepsDaysInARow) {
    calendar.setZone("America/New_York");
    visit(2026, 3, 7);
    visit(2026, 3, 8); // clocks go forward this night
    visit(2026, 3, 9);
    // The step from 8 to 9 March is only 23 hours, so a run that required exactly 86400 seconds
    // between days would break here.
    EXPECT_EQ(LocalSaveData::currentCtnAttendance(), 3);
    auto week = DateUtils::getWeekTimeStamp();
    EXPECT_EQ(week[6] - week[5], 86400 - 3600); // 8 March has 23 hours
    EXPECT_EQ(week[5] - week[4], 86400);
}

TEST_F(AttendanceTest, ServerTimesReadAsUtcAndShownLocally) {
    visit(2026, 7, 15); // Seoul, UTC+9
    // In minutes and negative east of UTC: nine hours ahead gives -540.
    EXPECT_EQ(DateUtils::TIMEZONE_OFFSET, -540);
    // 23:30 UTC the day before is 08:30 today in Seoul.
    EXPECT_TRUE(DateUtils::isToday("2026-07-14 23:30:00"));
    EXPECT_EQ(DateUtils::getTimeOnly("2026-07-14T23:30:00.000Z"), "08:30");
    // A moment of today is shown as a time, one of another day as a date.
    EXPECT_EQ(DateUtils::displayDate("2026-07-14 23:30:00"), "08:30");
    EXPECT_EQ(DateUtils::displayDate("2026-07-13T10:00:00"), "2026/07/13");
    EXPECT_EQ(DateUtils::dateToSecond("1970-01-02 00:00:00"), 86400);
    // Text that can't be read gives 0 instead of an error.
    EXPECT_EQ(DateUtils::dateToSecond("not a date"), 0);
    EXPECT_FALSE(DateUtils::isToday("garbage"));
}

// A date list of another length, or of another type, is mended from its latest days; the
// counters are the learner's and stay.
TEST_F(AttendanceTest, AListOfTheWrongLengthIsMendedAndTheCountsKept) {
    struct Case {
        const char* name;
        std::function<engine::Value(std::int64_t yesterday)> stored;
        int currentAfter;
        std::array<int, 7> flagsAfter;
    };
    // The stored run is 3 before each case. It grows to 4 only if the mended list still shows
    // yesterday as attended; an empty list or a text leaves no such day, so the run starts again
    // at 1. Of the nine days only the latest are kept, and with today they fill the week.
    const Case cases[] = {
        {"empty", [](auto) { return engine::Value(engine::ValueList{}); }, 1, flags({6})},
        {"three days ending yesterday",
         [](auto y) {
             return engine::Value(engine::ValueList{y - 2 * 86400, y - 86400, y});
         },
         4, flags({3, 4, 5, 6})},
        {"nine days ending yesterday",
         [](auto y) {
             engine::ValueList days;
             for (int i = 8; i >= 0; --i)
                 days.emplace_back(y - i * 86400);
             return engine::Value(days);
         },
         4, flags({0, 1, 2, 3, 4, 5, 6})},
        {"a text", [](auto) { return engine::Value("1767225600"); }, 1, flags({6})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Set before yesterday is worked out, since the stored dates are counted back from this
        // clock.
        calendar.setNow(calendar.fromLocal(2026, 3, 10, 12, 0, 0));
        const std::int64_t yesterday = calendar.daysBeforeToday(1);
        auto memory = std::make_unique<engine::MemoryKeyValueStore>();
        ASSERT_TRUE(memory
                        ->write(engine::WriteBatch()
                                    .set(Key::ATTENDANCE_DATE, c.stored(yesterday))
                                    .set(Key::TOTAL_ATTENDANCE, 20)
                                    .set(Key::CURRENT_CTN_ATTENDANCE, 3)
                                    .set(Key::MAX_CTN_ATTENDANCE, 9))
                        .ok());
        // Replaces the empty store that SetUp installed; the manager itself was reset there and
        // has counted nothing yet.
        LocalSaveData::installForTests(std::move(memory));

        visit(2026, 3, 10);
        const auto days = *LocalSaveData::attendanceDate();
        ASSERT_EQ(days.size(), 7u);
        EXPECT_EQ(days.back(), calendar.today());
        EXPECT_EQ(LocalSaveData::totalAttendance(), 21);
        EXPECT_EQ(LocalSaveData::currentCtnAttendance(), c.currentAfter);
        // The stored longest run of 9 is above the new run of at most 4, so it stays.
        EXPECT_EQ(LocalSaveData::maxCtnAttendance(), 9);
        EXPECT_EQ(AttendanceManager::weekAttendance, c.flagsAfter);
    }
}

TEST_F(AttendanceTest, AFailedWriteCountsNothingAndTheNextCountCountsTheDayOnce) {
    auto memory = std::make_unique<engine::MemoryKeyValueStore>();
    auto* disk = memory.get();
    LocalSaveData::installForTests(std::move(memory));
    visit(2026, 3, 9);
    // Clears what the manager holds in memory, while the count of the 9th stays in the store.
    AttendanceManager::resetForTests(); // a new run

    calendar.setNow(calendar.fromLocal(2026, 3, 10, 12, 0, 0));
    disk->setWriteFailure("disk full");
    EXPECT_FALSE(AttendanceManager::init().ok());
    // Still the 1 from the 9th: the failed write must leave the stored counters alone.
    EXPECT_EQ(LocalSaveData::totalAttendance(), 1);
    EXPECT_FALSE(AttendanceManager::didAttendToday) << "a day not stored is not a day attended";

    disk->setWriteFailure(std::nullopt);
    visit(2026, 3, 10);
    // The second visit on the 10th must add nothing. The total of 2 and the run of 2 cover the 9th
    // and the 10th, so the failed attempt neither counted nor broke the run.
    visit(2026, 3, 10);
    EXPECT_EQ(LocalSaveData::totalAttendance(), 2);
    EXPECT_EQ(LocalSaveData::currentCtnAttendance(), 2);
    EXPECT_TRUE(AttendanceManager::didAttendToday);
}
