// RewardCheck: what opening the main menu (and every return to the foreground) grants: the first
// sign-in ornament with its notice on the first opening after sign-up, else the day's attendance
// rewards. Display-free; the notices go to the toast sink.
#pragma once

#include "engine/core/Result.h"

namespace app {

class RewardCheck {
public:
    RewardCheck() = delete;

    static constexpr int FIRST_SIGN_IN_REWARD = 13;
    static constexpr const char* FIRST_SIGN_IN_ITEM_TYPE = "decoBreast";
    static constexpr int FIRST_SIGN_IN_ITEM = 0;
    static constexpr const char* FIRST_SIGN_IN_SUFFIX = " (카메라)";

    // Counts today's attendance, then grants the first sign-in reward when it was never granted
    // (ornament, record, one notice), otherwise the day's attendance rewards. The count and the
    // grant are stored in one transaction, so a kill or a failed write leaves the record as it was
    // and the next check does all of it; notices and server logs follow only what was stored.
    // Runs after the menu's avatar has entered and, through Services::callbackActivate, on every
    // return to the foreground, even while other screens cover the menu; the reward manager never
    // grants a day's reward twice. Before Root has made the reward manager it only counts.
    static engine::Status countAttendanceAndCheckRewards();
};

} // namespace app
