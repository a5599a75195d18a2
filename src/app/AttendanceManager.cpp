#include "src/app/AttendanceManager.h"

#include "engine/platform/Calendar.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/utils/DateUtils.h"

#include <algorithm>
#include <vector>

namespace app {

bool AttendanceManager::didAttendToday = false;
std::array<int, 7> AttendanceManager::weekAttendance{};

void AttendanceManager::init() {
    const std::int64_t today = Services::calendar().today();
    const std::vector<std::int64_t> week = DateUtils::getWeekTimeStamp();

    std::vector<std::int64_t> days;
    if (auto stored = LocalSaveData::attendanceDate(); stored && stored->size() == INT_DATE_VALUES.size()) {
        days = *stored;
    } else {
        days.assign(INT_DATE_VALUES.begin(), INT_DATE_VALUES.end());
        (void)LocalSaveData::setAttendanceDate(days);
        (void)LocalSaveData::setCurrentCtnAttendance(1);
        (void)LocalSaveData::setMaxCtnAttendance(1);
    }

    // Any day other than the last one recorded is new, an earlier one too (a clock set back).
    const bool isNewDay = days.back() != today;
    if (isNewDay) {
        days.erase(days.begin());
        days.push_back(today);
        didAttendToday = true;
        (void)LocalSaveData::setTotalAttendance(LocalSaveData::totalAttendance() + 1);
    }

    std::array<int, 7> flags{};
    for (std::size_t i = 0; i < week.size(); ++i)
        flags[i] =
            std::any_of(days.begin(), days.end(), [&](auto d) { return d != 0 && d == week[i]; }) ? 1 : 0;

    (void)LocalSaveData::setAttendanceDate(days);

    if (isNewDay) {
        if (flags[5] == 1) {
            int run = LocalSaveData::currentCtnAttendance() + 1;
            (void)LocalSaveData::setCurrentCtnAttendance(run);
            if (run > LocalSaveData::maxCtnAttendance())
                (void)LocalSaveData::setMaxCtnAttendance(run);
        } else {
            (void)LocalSaveData::setCurrentCtnAttendance(1);
        }
    }
    weekAttendance = flags;
}

void AttendanceManager::resetForTests() {
    didAttendToday = false;
    weekAttendance = {};
}

} // namespace app
