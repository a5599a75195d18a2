#include "src/app/AttendanceManager.h"

#include "engine/platform/Calendar.h"
#include "src/app/Services.h"
#include "src/utils/DateUtils.h"

#include <algorithm>
#include <vector>

namespace app {

bool AttendanceManager::didAttendToday = false;
std::array<int, 7> AttendanceManager::weekAttendance{};

namespace {

// Seven days, oldest first: the latest of the stored ones, zeros before them where fewer exist.
std::vector<std::int64_t> sevenDays(const std::vector<std::int64_t>& stored) {
    std::vector<std::int64_t> days(AttendanceManager::INT_DATE_VALUES.begin(),
                                   AttendanceManager::INT_DATE_VALUES.end());
    const auto kept = static_cast<std::ptrdiff_t>(std::min(stored.size(), days.size()));
    std::copy(stored.end() - kept, stored.end(), days.end() - kept);
    return days;
}

} // namespace

engine::Status AttendanceManager::init() {
    LocalSaveData::Update update;
    const Count counted = count(update);
    if (!update.isEmpty()) {
        if (auto written = update.commit(); !written)
            return written;
    }
    apply(counted);
    return {};
}

AttendanceManager::Count AttendanceManager::count(LocalSaveData::Update& update) {
    const std::int64_t today = Services::calendar().today();
    const std::vector<std::int64_t> week = DateUtils::getWeekTimeStamp();

    // Only a record that never held dates starts the runs; an unreadable list keeps them.
    const bool isFirstCount = !update.holds(LocalSaveData::Key::ATTENDANCE_DATE);
    const auto stored = update.attendanceDate();
    std::vector<std::int64_t> days = sevenDays(stored.value_or(std::vector<std::int64_t>{}));
    if (isFirstCount)
        update.setCurrentCtnAttendance(1).setMaxCtnAttendance(1);

    Count counted;
    // Any day other than the last one recorded is new, an earlier one too (a clock set back).
    counted.isNewDay = days.back() != today;
    if (counted.isNewDay) {
        days.erase(days.begin());
        days.push_back(today);
        update.setTotalAttendance(update.totalAttendance() + 1);
    }
    for (std::size_t i = 0; i < week.size(); ++i)
        counted.week[i] =
            std::any_of(days.begin(), days.end(), [&](auto d) { return d != 0 && d == week[i]; }) ? 1 : 0;
    if (stored != days)
        update.setAttendanceDate(days);

    if (counted.isNewDay) {
        if (counted.week[5] == 1) {
            const int run = update.currentCtnAttendance() + 1;
            update.setCurrentCtnAttendance(run);
            if (run > update.maxCtnAttendance())
                update.setMaxCtnAttendance(run);
        } else {
            update.setCurrentCtnAttendance(1);
        }
    }
    return counted;
}

void AttendanceManager::apply(const Count& count) {
    if (count.isNewDay)
        didAttendToday = true;
    weekAttendance = count.week;
}

void AttendanceManager::resetForTests() {
    didAttendToday = false;
    weekAttendance = {};
}

} // namespace app
