// DateUtils: a snapshot of the local date, and the server's date-time texts turned into Unix
// times and into the short "HH:mm" / "MM/dd" texts of boards, replies and the status screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Calendar;
}

namespace app {

class DateUtils {
public:
    // The snapshot, refreshed by initLocalDate().
    static std::int64_t LOCAL_DATE_INST; // Unix seconds when the snapshot was taken
    static int LOCAL_YEAR;
    static int LOCAL_MONTH;     // 1 to 12
    static int LOCAL_DATE;      // day of the month
    static int TIMEZONE_OFFSET; // minutes, UTC minus local

    static void initLocalDate();

    // "YYYY-MM-DD HH:MM:SS" (or with "T"), read as UTC; anything after 19 characters is ignored.
    // A text that is not such a date-time reads as 0.
    static std::int64_t dateToSecond(std::string_view text);
    static bool isToday(std::string_view text);
    static bool isTodayBySecond(std::int64_t unixSeconds);
    static std::string getTimeOnly(std::string_view text);
    // The server's date part with "/" for "-", as written (not converted to local time).
    static std::string getDateWithSlash(std::string_view text);
    static std::string getDateOnly(std::int64_t unixSeconds);
    // The local midnights of the seven calendar days ending today, oldest first.
    static std::vector<std::int64_t> getWeekTimeStamp();
    // Posts, replies and messages: today's as "HH:mm", others as the server's date with slashes.
    static std::string displayDate(std::string_view text);

    // The calendar every function reads; Services::install hands it in.
    static void setCalendar(const engine::Calendar* calendar);
    [[nodiscard]] static bool hasCalendar() { return _calendar != nullptr; }

    static void resetForTests();

private:
    static const engine::Calendar& calendar();
    static const engine::Calendar* _calendar;
};

} // namespace app
