/*
 * Defines the start values of the mutable settings and hands out the constant tables. Each table
 * is a function-local static, built on the first call and then returned by reference, so even a
 * caller that runs during static initialisation gets a finished table. The store page is chosen
 * from isIOS at each call, so that flag must be set before the page is asked for.
 */
#include "src/app/AppSettings.h"

#include "protocol/Limits.h"

namespace app {

// Build settings that differ per build are compile definitions; these are their defaults.
#ifndef OV_CLIENT_ID_ANDROID
#define OV_CLIENT_ID_ANDROID "android-client-id.apps.dasom.example"
#endif
#ifndef OV_CLIENT_ID_IOS
#define OV_CLIENT_ID_IOS "ios-client-id.apps.dasom.example"
#endif
#ifndef OV_MARKET_URL_ANDROID
#define OV_MARKET_URL_ANDROID "market://details?id=org.dasom.grammar.beginner"
#endif
#ifndef OV_TEST_MODE
#define OV_TEST_MODE false
#endif
#ifndef OV_MARKET_URL_IOS
#define OV_MARKET_URL_IOS "https://apps.dasom.example/ios/grammar-beginner"
#endif

int AppSettings::width = 640;
int AppSettings::height = 0;
double AppSettings::ratio = 1.0;
double AppSettings::rev_ratio = 1.0;
bool AppSettings::isIOS = false;
bool AppSettings::isTablet = false;
std::string AppSettings::sysLanguage = "ko";
bool AppSettings::testMode = OV_TEST_MODE;

const std::vector<std::string>& AppSettings::SUPPORT_LANGUAGES() {
    static const std::vector<std::string> languages = {"en", "ko", "zh", "es"};
    return languages;
}

const std::string& AppSettings::clientID_Android() {
    static const std::string id = OV_CLIENT_ID_ANDROID;
    return id;
}

const std::string& AppSettings::clientID_iOS() {
    static const std::string id = OV_CLIENT_ID_IOS;
    return id;
}

const std::vector<int>& AppSettings::DEF_GAME_CLEAR_COUNT() {
    static const std::vector<int> counts(protocol::STAGE_COUNT, 0);
    return counts;
}

const std::vector<std::vector<int>>& AppSettings::DEF_PROGRESS_STUDY() {
    static const std::vector<std::vector<int>> progress = [] {
        std::vector<std::vector<int>> lessons;
        // The parentheses matter: they make a row of `chapters` entries, all -1, so 3 gives {-1,
        // -1, -1}; a braced pair would make the two entries 3 and -1.
        for (int chapters : protocol::CHAPTERS_PER_LESSON)
            lessons.emplace_back(chapters, -1);
        return lessons;
    }();
    return progress;
}

const std::vector<std::uint32_t>& AppSettings::BG_SKY_COLOR() {
    static const std::vector<std::uint32_t> colors = {0x73ACFF, 0x64A5FF, 0x64A5FF, 0x64A5FF, 0x73DDFF,
                                                      0x73DDFF, 0x73ACFF, 0x73CAFF, 0x6BB1FF, 0x73CAFF};
    return colors;
}

std::string AppSettings::MARKET_URL() {
    return isIOS ? OV_MARKET_URL_IOS : OV_MARKET_URL_ANDROID;
}

// Repeats the start values given above by hand, so a changed default must be changed in both
// places.
void AppSettings::resetForTests() {
    width = 640;
    height = 0;
    ratio = 1.0;
    rev_ratio = 1.0;
    isIOS = false;
    isTablet = false;
    sysLanguage = "ko";
    testMode = OV_TEST_MODE;
}

} // namespace app
