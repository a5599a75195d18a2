// AttendanceManager: counts attended days by the local calendar date and keeps the counts in
// the save record; the seven-day flags feed the weekly reward.
#pragma once

#include <array>
#include <cstdint>

namespace app {

class AttendanceManager {
public:
    static bool didAttendToday;               // some count in this process found a new day
    static std::array<int, 7> weekAttendance; // index 6 today, 5 yesterday, ...
    static constexpr std::array<std::int64_t, 7> INT_DATE_VALUES{};

    // Counts today if it is a new attended day and refreshes weekAttendance.
    static void init();

    static void resetForTests();
};

} // namespace app
