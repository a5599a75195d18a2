// LearningStatus: what the learning-status and profile screens show, read once from the save
// record and the reward records: today's summary and history, the week's gold with its chart
// scale and listed days, and the totals (balances, attendance, progress and scores per chapter).
// Display-free; the screens only draw it.
#pragma once

#include "src/app/LocalSaveData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

class RewardManager;

class LearningStatus {
public:
    static constexpr int DAYS = 7;
    // Besides today, at most this many earlier days are listed under the chart.
    static constexpr int LISTED_DAYS_BEFORE_TODAY = 5;
    static constexpr int MIN_TOP_VALUE = 150;
    static constexpr int TOP_STEP = 50;
    static constexpr const char* TODAY = "TODAY";
    static constexpr const char* ITEM_AMOUNT = "아이템";
    static constexpr const char* GOLD_SUFFIX = " G";
    static constexpr const char* GEM_SUFFIX = " S";
    static constexpr const char* DAY_SUFFIX = " 일";
    static constexpr const char* NEXT_REWARD = "다음 보상까지";
    // Attendance rewards come every tenth attended day and for seven days in a row.
    static constexpr int TOTAL_REWARD_PERIOD = 10;
    static constexpr int RUN_REWARD_PERIOD = 7;

    struct Summary {
        int goldToday = 0;
        int studyDays = 0;
        int consecutiveDays = 0;
    };

    // One reward granted today.
    struct HistoryRow {
        std::string title;
        std::string amount; // "20G", or "아이템"
        std::string icon;   // a picture name; empty when the record names no picture
    };

    struct DayRow {
        std::string day;  // "TODAY" or "MM/dd"
        std::string gold; // "50 G"
        int daysBeforeToday = 0;
    };

    struct Week {
        std::array<int, DAYS> gold{};               // oldest first, today last
        std::array<std::int64_t, DAYS> dayStarts{}; // local midnights, oldest first
        int top = MIN_TOP_VALUE;                    // the chart's maximum
        int upperLabel = 100;                       // the gridlines at 2/3 and 1/3 of the height
        int lowerLabel = 50;
        // Today and the days since the first sign-in (at most five more), newest first.
        std::vector<DayRow> listed;
    };

    struct Lesson {
        std::vector<int> scores; // per chapter: -1 never practised, else the best score
        bool rewarded = false;   // the lesson's completion reward was granted
    };

    struct Totals {
        std::string gold; // "1200 G"
        std::string gems; // "30 S"
        std::string studyDays;
        std::string longestRun;
        std::string nextTotalReward; // "다음 보상까지" + days + " 일"
        std::string nextRunReward;
        std::vector<Lesson> lessons;
    };

    Summary summary;
    std::vector<HistoryRow> history;
    Week week;
    Totals totals;

    // Reads everything at once, against the DateUtils snapshot and the calendar of now.
    [[nodiscard]] static LearningStatus read(const RewardManager& rewards);
    // Only the summary (the profile screen's status page).
    [[nodiscard]] static Summary readSummary(const RewardManager& rewards);

    // 150, unless the largest value M is more: then 50 x c, with c = M / 50 rounded up and raised
    // to a multiple of 3, so that the two gridlines fall on whole values.
    [[nodiscard]] static int topValue(const std::array<int, DAYS>& gold);
    // The history row of a reward record.
    [[nodiscard]] static HistoryRow historyRow(const RewardRecord& record);
    // How many days before today are listed: those whose next day began after `firstSignIn`.
    [[nodiscard]] static int listedDaysBeforeToday(std::int64_t firstSignIn);
};

} // namespace app
