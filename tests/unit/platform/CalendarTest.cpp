/*
 * Checks local dates, day starts, offsets and formatting against a calendar whose time and zone
 * are set by hand. Instants are Unix seconds throughout, but the constructor takes milliseconds,
 * hence the factor of 1000 where calendars are built. The expected instants come from a helper
 * that uses no time zone, so an error in the calendar's zone handling cannot hide in the
 * expectation. Clock changes are covered because a local day is not always 24 hours long.
 */
#include "engine/platform/Calendar.h"

#include <chrono>

#include <gtest/gtest.h>

using engine::LocalTime;
using engine::ManualCalendar;

namespace {

// Unix seconds of a UTC date and time, computed without any time zone.
std::int64_t utc(int y, int m, int d, int hour = 0, int minute = 0) {
    using namespace std::chrono;
    // sys_days counts days from 1 January 1970, so multiplying by 86400 gives Unix seconds
    // directly.
    auto days = sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}
                    .time_since_epoch()
                    .count();
    return days * 86400 + hour * 3600 + minute * 60;
}

struct DayCase {
    const char* name;
    const char* zone;
    std::int64_t now;          // Unix seconds
    int daysBefore;            // k
    int year, month, day;      // the local date k days before today
    std::int64_t hoursToToday; // length from that midnight to today's midnight
};

} // namespace

TEST(Calendar, DaysBeforeTodayFollowTheCalendarAcrossMonthsYearsAndClockChanges) {
    // The instants are in UTC, while the dates are local. In the second case 16:00 UTC on 31
    // December is already 01:00 on 1 January in Seoul, so the day before is 31 December. In the
    // Berlin case one of the two days has 23 hours, which makes 47.
    const DayCase cases[] = {
        {"1 February, Seoul", "Asia/Seoul", utc(2026, 2, 1, 1), 1, 2026, 1, 31, 24},
        {"1 January, Seoul", "Asia/Seoul", utc(2025, 12, 31, 16), 1, 2025, 12, 31, 24},
        {"1 March of a leap year", "Asia/Seoul", utc(2028, 3, 1, 3), 1, 2028, 2, 29, 24},
        {"a week back over New Year", "Europe/Madrid", utc(2027, 1, 3, 12), 6, 2026, 12, 28, 6 * 24},
        {"clocks forward (23-hour day)", "America/New_York", utc(2026, 3, 9, 16), 1, 2026, 3, 8, 23},
        {"clocks back (25-hour day)", "America/New_York", utc(2026, 11, 2, 16), 1, 2026, 11, 1, 25},
        {"two days over clocks forward", "Europe/Berlin", utc(2026, 3, 30, 10), 2, 2026, 3, 28, 47},
        {"midnight skipped: the day starts at 01:00", "America/Havana", utc(2026, 3, 9, 17), 1, 2026, 3, 8,
         23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualCalendar calendar(c.now * 1000, c.zone);
        std::int64_t day = calendar.daysBeforeToday(c.daysBefore);
        LocalTime local = calendar.toLocal(day);
        EXPECT_EQ(local.year, c.year);
        EXPECT_EQ(local.month, c.month);
        EXPECT_EQ(local.day, c.day);
        // One second earlier falls on another date, so this is the day's first instant. That also
        // holds for Havana, where 00:00 does not exist that day.
        EXPECT_EQ(calendar.toLocal(day - 1).day != local.day, true) << "the day begins there";
        // Compares real elapsed time: the 23-hour day gives 82800 seconds. Stepping back by 86400
        // per day would miss the day's start by an hour here.
        EXPECT_EQ(calendar.today() - day, c.hoursToToday * 3600);
        // Five hours in is still the same date, even on a short day, so it must lead back to the
        // same start.
        EXPECT_EQ(calendar.midnightOf(day + 3600 * 5), day);
    }
}

TEST(Calendar, OffsetIsUtcMinusLocal) {
    struct Case {
        const char* zone;
        std::int64_t now;
        int minutes;
    };
    // Zones ahead of UTC are negative: nine hours for Seoul give -540. New York appears in winter
    // and summer because the offset depends on the instant, and Kathmandu, at 5:45, shows that
    // offsets need not be whole hours.
    const Case cases[] = {
        {"Asia/Seoul", utc(2026, 7, 1), -540},
        {"America/New_York", utc(2026, 1, 15), 300},
        {"America/New_York", utc(2026, 7, 15), 240},
        {"Asia/Kathmandu", utc(2026, 7, 1), -345},
        {"UTC", utc(2026, 7, 1), 0},
    };
    for (const auto& c : cases) {
        ManualCalendar calendar(c.now * 1000, c.zone);
        EXPECT_EQ(calendar.timeZoneOffsetMinutes(), c.minutes) << c.zone;
    }
}

TEST(Calendar, LateUtcEveningIsTodayEastOfUtc) {
    // 23:30 UTC on 4 March is 08:30 on 5 March in Seoul.
    ManualCalendar calendar(utc(2026, 3, 5, 3) * 1000, "Asia/Seoul");
    // Now is noon on 5 March in Seoul, so the post counts as today although its UTC date is the
    // day before.
    std::int64_t posted = utc(2026, 3, 4, 23, 30);
    EXPECT_EQ(calendar.midnightOf(posted), calendar.today());
    EXPECT_EQ(calendar.formatTime(posted), "08:30");
    EXPECT_EQ(calendar.formatDate(posted), "03/05");

    calendar.setZone("America/New_York");
    // The clock has to move as well: the earlier instant, 03:00 UTC, is still 22:00 on 4 March in
    // New York, the same day as the post.
    calendar.setNow(utc(2026, 3, 5, 12)); // 07:00 on 5 March there
    EXPECT_NE(calendar.midnightOf(posted), calendar.today()) << "west of UTC it was the day before";
    EXPECT_EQ(calendar.formatTime(posted), "18:30");
    EXPECT_EQ(calendar.formatDate(posted), "03/04");
}

TEST(Calendar, FormatsPadWithZerosAndUseTwentyFourHours) {
    // The calendar's own time stays at 0, so the formats must come from the instant passed in.
    ManualCalendar calendar(0, "UTC");
    EXPECT_EQ(calendar.formatTime(utc(2026, 1, 2, 9, 5)), "09:05");
    EXPECT_EQ(calendar.formatTime(utc(2026, 1, 2, 23, 59)), "23:59");
    EXPECT_EQ(calendar.formatDate(utc(2026, 1, 2, 9, 5)), "01/02");
    EXPECT_EQ(calendar.formatDate(utc(2026, 12, 31)), "12/31");
}

TEST(Calendar, NowRoundsDownAndManualTimeMovesOnlyWhenTold) {
    // Plain integer division would turn -1 ms into second 0; rounding down gives -1.
    ManualCalendar calendar(-1, "UTC");
    EXPECT_EQ(calendar.now(), -1) << "before 1970 still rounds down";
    calendar.setNowMilliseconds(1999);
    EXPECT_EQ(calendar.now(), 1);
    // The milliseconds are kept between calls: 1999 plus 1 reaches 2000 and so second 2, which
    // would be missed if whole seconds were stored.
    calendar.advanceMilliseconds(1);
    EXPECT_EQ(calendar.now(), 2);
}
