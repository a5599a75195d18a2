// AttendanceManager: counts attended days by the local calendar date and keeps the counts in
// the save record; the seven-day flags feed the weekly reward.
#pragma once

#include "engine/core/Result.h"
#include "src/app/LocalSaveData.h"

#include <array>
#include <cstdint>

namespace app {

class AttendanceManager {
public:
    static bool didAttendToday;               // some count in this process found a new day
    static std::array<int, 7> weekAttendance; // index 6 today, 5 yesterday, ...
    static constexpr std::array<std::int64_t, 7> INT_DATE_VALUES{};

    // What a count found; it takes effect through apply() once its writes are stored.
    struct Count {
        bool isNewDay = false;
        std::array<int, 7> week{};
    };

    // Counts today if it is a new attended day and refreshes weekAttendance. A failed write
    // leaves the record and this state as they were, so the next count counts the day.
    static engine::Status init();

    // The count's writes (the dates and the three counters) added to `update`, for an event that
    // stores more with them. A date list of another length is mended: its latest days are kept,
    // and so are the counters.
    static Count count(LocalSaveData::Update& update);
    // After the update holding the count was committed.
    static void apply(const Count& count);

    static void resetForTests();
};

} // namespace app
