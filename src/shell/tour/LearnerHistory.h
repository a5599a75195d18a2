// LearnerHistory: days of a learner's life played into the save record through the real managers,
// for the screenshot tour and the flow tests: a day's visit (attendance and its rewards, as the
// main menu grants them), rewards with their gold as the practice and the game grant them, and a
// background worn. The calendar must be the manual one the run was installed with.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>

namespace engine {
class ManualCalendar;
}

namespace app::history {

// Moves the clock to `unixSeconds` and counts the day as a return to the main menu does: the
// attendance, then the first sign-in reward or the day's attendance reward.
[[nodiscard]] engine::Status visit(engine::ManualCalendar& calendar, std::int64_t unixSeconds);
// Grants a reward now, with its gold (a gold kind) or its item (a stage background, info = the
// stage number 1-10), stored together and then told to the server.
[[nodiscard]] engine::Status grant(int typeNo, const std::string& info = {});
// The learner wears background `background` (0-9): the stored avatar code and the figure.
[[nodiscard]] engine::Status wearBackground(int background);

} // namespace app::history
