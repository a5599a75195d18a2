#include "engine/platform/Calendar.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Random.h"
#include "src/app/AttendanceManager.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/utils/DateUtils.h"

#include <gtest/gtest.h>

using app::AttendanceManager;
using app::DateUtils;
using app::LocalSaveData;

namespace {

struct AttendanceTest : ::testing::Test {
    engine::ManualCalendar calendar{0, "Asia/Seoul"};
    engine::SeededRandom random{1};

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
        calendar.setNow(calendar.fromLocal(year, month, day, 12, 0, 0));
        DateUtils::initLocalDate();
        AttendanceManager::init();
    }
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
    EXPECT_EQ(std::count(days.begin(), days.begin() + 6, 0), 6);
    EXPECT_EQ(days[6], calendar.today());
    EXPECT_EQ(LocalSaveData::totalAttendance(), 1);
    EXPECT_EQ(LocalSaveData::currentCtnAttendance(), 1);
    EXPECT_EQ(LocalSaveData::maxCtnAttendance(), 1);
    EXPECT_EQ(AttendanceManager::weekAttendance, flags({6}));
    EXPECT_TRUE(AttendanceManager::didAttendToday);

    calendar.setNow(calendar.now() + 3600);
    AttendanceManager::init();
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
    EXPECT_EQ(AttendanceManager::weekAttendance, flags({2, 3, 4, 6}));
    for (int day = 6; day <= 10; ++day)
        visit(2026, 5, day);
    EXPECT_EQ(AttendanceManager::weekAttendance[0], 0); // the 4th, six days back
    visit(2026, 5, 11);
    EXPECT_EQ(AttendanceManager::weekAttendance, flags({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(LocalSaveData::currentCtnAttendance(), 7);
}

TEST_F(AttendanceTest, ClockSetBackCountsAsANewDay) {
    visit(2026, 5, 10);
    visit(2026, 5, 8);
    EXPECT_EQ(LocalSaveData::totalAttendance(), 2);
}

TEST_F(AttendanceTest, DaylightSavingChangeKeepsDaysInARow) {
    calendar.setZone("America/New_York");
    visit(2026, 3, 7);
    visit(2026, 3, 8); // clocks go forward this night
    visit(2026, 3, 9);
    EXPECT_EQ(LocalSaveData::currentCtnAttendance(), 3);
    auto week = DateUtils::getWeekTimeStamp();
    EXPECT_EQ(week[6] - week[5], 86400 - 3600); // 8 March has 23 hours
    EXPECT_EQ(week[5] - week[4], 86400);
}

TEST_F(AttendanceTest, ServerTimesReadAsUtcAndShownLocally) {
    visit(2026, 7, 15); // Seoul, UTC+9
    EXPECT_EQ(DateUtils::TIMEZONE_OFFSET, -540);
    // 23:30 UTC the day before is 08:30 today in Seoul.
    EXPECT_TRUE(DateUtils::isToday("2026-07-14 23:30:00"));
    EXPECT_EQ(DateUtils::getTimeOnly("2026-07-14T23:30:00.000Z"), "08:30");
    EXPECT_EQ(DateUtils::displayDate("2026-07-14 23:30:00"), "08:30");
    EXPECT_EQ(DateUtils::displayDate("2026-07-13T10:00:00"), "2026/07/13");
    EXPECT_EQ(DateUtils::dateToSecond("1970-01-02 00:00:00"), 86400);
    EXPECT_EQ(DateUtils::dateToSecond("not a date"), 0);
    EXPECT_FALSE(DateUtils::isToday("garbage"));
}
