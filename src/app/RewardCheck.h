// RewardCheck: what opening the main menu (and every return to the foreground) grants: the first
// sign-in ornament with its notice on the first opening after sign-up, else the day's attendance
// rewards. Display-free; the notices go to the toast sink.
#pragma once

#include <string>

namespace app {

class RewardCheck {
public:
    RewardCheck() = delete;

    static constexpr int FIRST_SIGN_IN_REWARD = 13;
    static constexpr const char* FIRST_SIGN_IN_ITEM_TYPE = "decoBreast";
    static constexpr int FIRST_SIGN_IN_ITEM = 0;
    static constexpr const char* FIRST_SIGN_IN_SUFFIX = " (카메라)";

    // Counts today's attendance, then checks the rewards. Runs after the menu's avatar has entered
    // and, through Services::callbackActivate, on every return to the foreground, even while other
    // screens cover the menu; the reward manager never grants a day's reward twice.
    static void countAttendanceAndCheckRewards();
    // The first sign-in reward when it was never granted (ornament, record, one notice), otherwise
    // the attendance rewards. Does nothing before Root has made the reward manager.
    static void checkRewards();
};

} // namespace app
