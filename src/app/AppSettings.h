// AppSettings: build settings and constants, plus the few values fixed at start-up (the
// logical stage) or changed at run time (the interface language).
#pragma once

#include "protocol/Limits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class AppSettings {
public:
    // Computed at start from the screen.
    static int width;
    static int height;
    static double ratio;     // device pixels per logical unit
    static double rev_ratio; // logical units per device pixel
    static bool isIOS;
    static bool isTablet;
    static std::string sysLanguage;

    // Build settings. With testMode every start sets the interface language to testLanguage,
    // overriding the learner's choice; the shipped build leaves it off (OV_TEST_MODE). Tests may
    // switch it; resetForTests() brings back the build's value.
    static bool testMode;
    static constexpr const char* testLanguage = "ko";
    static const std::vector<std::string>& SUPPORT_LANGUAGES(); // "en", "ko", "zh", "es"
    static constexpr int MAX_REPLY_TEXT = static_cast<int>(protocol::MAX_REPLY_CHARS);
    static constexpr int LOADING_MILSEC = 1200;
    static constexpr int BONUS_CHANCE_TURN = 1;
    static constexpr int OPEN_BOX_COST_BY_GOLD = 200;
    static constexpr int ITEM_COST_BY_GEM = 500;
    static constexpr const char* CONV_USER_STR = "유저";
    static const std::string& clientID_Android();
    static const std::string& clientID_iOS();
    static const std::vector<int>& DEF_GAME_CLEAR_COUNT();
    static const std::vector<std::vector<int>>& DEF_PROGRESS_STUDY();
    static const std::vector<std::uint32_t>& BG_SKY_COLOR(); // 0xRRGGBB per game stage
    // The store page of the beginner-level course for the current platform.
    static std::string MARKET_URL();

    static void resetForTests();
};

} // namespace app
