/*
 * Converts between Unix seconds and local dates with the C library, and builds day arithmetic on
 * top of those two conversions. The base class works only through the virtual clock and conversion
 * methods, so the device calendar and the manual one share the same day logic. The manual calendar
 * wraps each conversion in a scope that changes the process's TZ variable and restores it
 * afterwards.
 */
#include "engine/platform/Calendar.h"

#include "engine/core/Assert.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>

namespace engine {
namespace {

LocalTime fromTm(const std::tm& tm) {
    return {tm.tm_year + 1900,
            tm.tm_mon + 1,
            tm.tm_mday,
            tm.tm_hour,
            tm.tm_min,
            tm.tm_sec,
            static_cast<int>(tm.tm_gmtoff)};
}

LocalTime localOf(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromTm(tm);
}

// mktime normalises fields out of range, which the day arithmetic relies on: month 3, day 0
// becomes the last day of February.
std::int64_t unixOf(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1; // let the zone rules decide
    return static_cast<std::int64_t>(std::mktime(&tm));
}

// The C library knows one time zone per process, read from TZ. A ManualCalendar swaps TZ in
// for the length of one conversion and puts it back; the lock keeps two swaps apart.
class ZoneScope {
public:
    // The lock is taken before TZ is read, and as a member it is released only after the
    // destructor body has put TZ back.
    explicit ZoneScope(const std::string& zone)
        : _lock(mutex()) {
        // An unset TZ is kept apart from an empty one, because the two can select different zones.
        if (const char* old = std::getenv("TZ"))
            _previous = old;
        setenv("TZ", zone.c_str(), 1);
        // Makes the C library read the new TZ now; localtime_r need not do so by itself.
        tzset();
    }
    ~ZoneScope() {
        if (_previous)
            setenv("TZ", _previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    static std::mutex& mutex() {
        static std::mutex zoneMutex;
        return zoneMutex;
    }
    std::unique_lock<std::mutex> _lock;
    std::optional<std::string> _previous;
};

// A name with a digit is accepted without a lookup. Other names must be files of the zone
// database, and ".." is refused so that a name cannot climb out of its directory. A failed lookup
// counts as unknown and does not throw.
bool isKnownZone(const std::string& zone) {
    if (zone == "UTC")
        return true;
    if (zone.find_first_of("0123456789") != std::string::npos)
        return true; // a POSIX rule such as "KST-9" or "EST5EDT,M3.2.0,M11.1.0"
    std::error_code error;
    return zone.find("..") == std::string::npos &&
           std::filesystem::is_regular_file(std::filesystem::path("/usr/share/zoneinfo") / zone, error);
}

std::string twoDigits(int a, char separator, int b) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d%c%02d", a, separator, b);
    return buffer;
}

} // namespace

std::int64_t Calendar::now() const {
    std::int64_t ms = nowMilliseconds();
    // Integer division truncates towards zero, so negative times are rounded down by hand: -1 ms
    // gives -1 s, -1000 gives -1 and -1001 gives -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::int64_t Calendar::firstInstantOf(int year, int month, int day) const {
    std::int64_t t = fromLocal(year, month, day);
    // Where a zone jumps over midnight, 00:00 does not exist and may resolve into the day
    // before; the day then begins at the jump, found in quarter hours.
    LocalTime local = toLocal(t);
    // Noon gives the normalised date to compare with, since the day passed in may be out of range.
    LocalTime wanted = toLocal(fromLocal(year, month, day, 12));
    // If 00:00 resolves to 23:00 of the day before and the clock jumps from midnight to 01:00,
    // four steps lead to 01:00. The limit of 96 steps, one day, ends the search in any case.
    for (int step = 0; step < 4 * 24 && (local.day != wanted.day || local.month != wanted.month); ++step) {
        t += 15 * 60;
        local = toLocal(t);
    }
    // Drops what lies past the quarter hour: 01:07:30 goes back to 01:00:00.
    return t - (local.minute % 15) * 60 - local.second;
}

std::int64_t Calendar::midnightOf(std::int64_t unixSeconds) const {
    LocalTime local = toLocal(unixSeconds);
    return firstInstantOf(local.year, local.month, local.day);
}

std::int64_t Calendar::daysBeforeToday(int days) const {
    LocalTime local = toLocal(now());
    // Noon of the target day normalises the date without touching a daylight-saving change.
    LocalTime target = toLocal(fromLocal(local.year, local.month, local.day - days, 12));
    return firstInstantOf(target.year, target.month, target.day);
}

int Calendar::timeZoneOffsetMinutes() const {
    return -toLocal(now()).utcOffsetSeconds / 60;
}

std::string Calendar::formatTime(std::int64_t unixSeconds) const {
    LocalTime local = toLocal(unixSeconds);
    return twoDigits(local.hour, ':', local.minute);
}

std::string Calendar::formatDate(std::int64_t unixSeconds) const {
    LocalTime local = toLocal(unixSeconds);
    return twoDigits(local.month, '/', local.day);
}

std::int64_t SystemCalendar::nowMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

LocalTime SystemCalendar::toLocal(std::int64_t unixSeconds) const {
    return localOf(unixSeconds);
}

std::int64_t SystemCalendar::fromLocal(int year, int month, int day, int hour, int minute, int second) const {
    return unixOf(year, month, day, hour, minute, second);
}

ManualCalendar::ManualCalendar(std::int64_t nowMilliseconds, std::string zone)
    : _now(nowMilliseconds) {
    setZone(std::move(zone));
}

void ManualCalendar::setZone(std::string zone) {
    ENGINE_ASSERT(isKnownZone(zone), "ManualCalendar::setZone: not a zone of the zone database");
    _zone = std::move(zone);
}

LocalTime ManualCalendar::toLocal(std::int64_t unixSeconds) const {
    ZoneScope scope(_zone);
    return localOf(unixSeconds);
}

std::int64_t ManualCalendar::fromLocal(int year, int month, int day, int hour, int minute, int second) const {
    ZoneScope scope(_zone);
    return unixOf(year, month, day, hour, minute, second);
}

} // namespace engine
