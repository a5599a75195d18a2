/*
 * Turns server date-time texts into Unix seconds by its own UTC arithmetic, and leaves local time
 * and formatting to an installed Calendar. The state is static: setCalendar must come first, then
 * initLocalDate, which takes the snapshot of today. The "today" tests compare with that snapshot
 * and not with the clock, so it has to be taken again once midnight passes.
 */
#include "src/utils/DateUtils.h"

#include "engine/core/Assert.h"
#include "engine/platform/Calendar.h"

#include <charconv>

namespace app {

// Until initLocalDate runs, the snapshot says 1970-01-01, so just times on that local day count as
// today.
std::int64_t DateUtils::LOCAL_DATE_INST = 0;
int DateUtils::LOCAL_YEAR = 1970;
int DateUtils::LOCAL_MONTH = 1;
int DateUtils::LOCAL_DATE = 1;
int DateUtils::TIMEZONE_OFFSET = 0;
const engine::Calendar* DateUtils::_calendar = nullptr;

namespace {

bool readNumber(std::string_view text, std::size_t at, std::size_t length, int& out) {
    if (at + length > text.size())
        return false;
    auto first = text.data() + at;
    auto [end, error] = std::from_chars(first, first + length, out);
    // from_chars stops at the first character it can't use, so the end check refuses a half-read
    // field: "7:" yields 7 but ends one character short.
    return error == std::errc() && end == first + length;
}

struct ServerDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool parse(std::string_view text, ServerDateTime& out) {
    // The length test comes first because the separator tests index up to 16. On failure `out` may
    // be partly filled, so callers use it only after true.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || text[16] != ':')
        return false;
    return readNumber(text, 0, 4, out.year) && readNumber(text, 5, 2, out.month) &&
           readNumber(text, 8, 2, out.day) && readNumber(text, 11, 2, out.hour) &&
           readNumber(text, 14, 2, out.minute) && readNumber(text, 17, 2, out.second);
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March, which puts the leap day last: 2024-02-29 is day 365 of year
    // 2023, and 2024-03-01 is day 0 of 2024, giving 19783 in the end.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

void DateUtils::setCalendar(const engine::Calendar* calendar) {
    _calendar = calendar;
}

const engine::Calendar& DateUtils::calendar() {
    ENGINE_ASSERT(_calendar, "DateUtils before a calendar was installed (Services::install)");
    return *_calendar;
}

void DateUtils::initLocalDate() {
    const engine::Calendar& current = calendar();
    // The three date fields all come from this one reading, so they can't straddle midnight.
    LOCAL_DATE_INST = current.now();
    auto local = current.toLocal(LOCAL_DATE_INST);
    LOCAL_YEAR = local.year;
    LOCAL_MONTH = local.month;
    LOCAL_DATE = local.day;
    TIMEZONE_OFFSET = current.timeZoneOffsetMinutes();
}

std::int64_t DateUtils::dateToSecond(std::string_view text) {
    ServerDateTime t;
    // 0 is also the true value of 1970-01-01 00:00:00, so callers that must tell a bad text apart
    // need parse, as isToday does.
    if (!parse(text, t))
        return 0;
    // The text is UTC. It is converted as UTC directly rather than as local time shifted by
    // today's offset, which would be an hour off for dates on the other side of a
    // daylight-saving change.
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

bool DateUtils::isTodayBySecond(std::int64_t unixSeconds) {
    auto local = calendar().toLocal(unixSeconds);
    return local.year == LOCAL_YEAR && local.month == LOCAL_MONTH && local.day == LOCAL_DATE;
}

bool DateUtils::isToday(std::string_view text) {
    ServerDateTime t;
    // Without the parse test a bad text would read as 0 and match a snapshot still at its 1970
    // defaults.
    return parse(text, t) && isTodayBySecond(dateToSecond(text));
}

std::string DateUtils::getTimeOnly(std::string_view text) {
    return calendar().formatTime(dateToSecond(text));
}

std::string DateUtils::getDateWithSlash(std::string_view text) {
    // With neither "T" nor a space the whole text is kept. "2024-03-05T10:00:00" becomes
    // "2024/03/05".
    std::string date(text.substr(0, text.find_first_of("T ")));
    for (char& c : date)
        if (c == '-')
            c = '/';
    return date;
}

std::string DateUtils::getDateOnly(std::int64_t unixSeconds) {
    return calendar().formatDate(unixSeconds);
}

std::vector<std::int64_t> DateUtils::getWeekTimeStamp() {
    std::vector<std::int64_t> days;
    for (int k = 6; k >= 0; --k)
        days.push_back(calendar().daysBeforeToday(k));
    return days;
}

std::string DateUtils::displayDate(std::string_view text) {
    // A text that doesn't parse is never today, so it comes out through the slash branch.
    return isToday(text) ? getTimeOnly(text) : getDateWithSlash(text);
}

// The installed calendar stays in place.
void DateUtils::resetForTests() {
    LOCAL_DATE_INST = 0;
    LOCAL_YEAR = 1970;
    LOCAL_MONTH = 1;
    LOCAL_DATE = 1;
    TIMEZONE_OFFSET = 0;
}

} // namespace app
