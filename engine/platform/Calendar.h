// Calendar: wall-clock time and the local calendar. Days are identified by the Unix time of
// their local midnight; day arithmetic goes through the calendar (year, month, day), never by
// adding 86400 seconds, so month ends and daylight-saving changes come out right.
// SystemCalendar is the device's; ManualCalendar lets a test set "now" and the time zone.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct LocalTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // of the month
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetSeconds = 0; // local minus UTC (east of UTC is positive)
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class Calendar {
public:
    virtual ~Calendar() = default;

    // Unix time in milliseconds.
    [[nodiscard]] virtual std::int64_t nowMilliseconds() const = 0;
    [[nodiscard]] virtual LocalTime toLocal(std::int64_t unixSeconds) const = 0;
    // The Unix time of a local date and time. Fields out of range carry over as a calendar does
    // (day 0 is the previous month's last day); a time that a daylight-saving change skips or
    // repeats resolves as the C library resolves it.
    [[nodiscard]] virtual std::int64_t fromLocal(int year, int month, int day, int hour = 0, int minute = 0,
                                                 int second = 0) const = 0;

    // Unix seconds, rounded down.
    [[nodiscard]] std::int64_t now() const;
    // The first instant of the local day that holds `unixSeconds` (its midnight, or the first
    // moment after it where a zone skips midnight).
    [[nodiscard]] std::int64_t midnightOf(std::int64_t unixSeconds) const;
    [[nodiscard]] std::int64_t today() const { return midnightOf(now()); }
    // The midnight of the day `days` calendar days before today (negative: after).
    [[nodiscard]] std::int64_t daysBeforeToday(int days) const;
    // UTC minus local time, in minutes, now: -540 in Seoul, 300 in New York in winter.
    [[nodiscard]] int timeZoneOffsetMinutes() const;
    // Locale-neutral local texts: "HH:mm" (24 hours) and "MM/dd".
    [[nodiscard]] std::string formatTime(std::int64_t unixSeconds) const;
    [[nodiscard]] std::string formatDate(std::int64_t unixSeconds) const;

private:
    [[nodiscard]] std::int64_t firstInstantOf(int year, int month, int day) const;
};

// The device's clock and time zone (the C library's zone database: TZ or /etc/localtime).
class SystemCalendar final : public Calendar {
public:
    [[nodiscard]] std::int64_t nowMilliseconds() const override;
    [[nodiscard]] LocalTime toLocal(std::int64_t unixSeconds) const override;
    [[nodiscard]] std::int64_t fromLocal(int year, int month, int day, int hour, int minute,
                                         int second) const override;
};

// A calendar for tests: "now" stands still until set or advanced; the zone is any name of the
// zone database ("Asia/Seoul", "America/New_York") or a POSIX TZ text ("UTC0"), "UTC" at first.
// Conversions use the same C library rules as SystemCalendar.
class ManualCalendar final : public Calendar {
public:
    explicit ManualCalendar(std::int64_t nowMilliseconds = 0, std::string zone = "UTC");

    void setNowMilliseconds(std::int64_t value) { _now = value; }
    void setNow(std::int64_t unixSeconds) { _now = unixSeconds * 1000; }
    void advanceMilliseconds(std::int64_t delta) { _now += delta; }
    void setZone(std::string zone);
    [[nodiscard]] const std::string& zone() const { return _zone; }

    [[nodiscard]] std::int64_t nowMilliseconds() const override { return _now; }
    [[nodiscard]] LocalTime toLocal(std::int64_t unixSeconds) const override;
    [[nodiscard]] std::int64_t fromLocal(int year, int month, int day, int hour, int minute,
                                         int second) const override;

private:
    std::int64_t _now = 0;
    std::string _zone;
};

} // namespace engine
