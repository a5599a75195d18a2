/*
 * Builds a snapshot of texts and numbers for the status screens from the save record and the
 * reward manager. read() fetches the reward records once and uses them twice: for today's history
 * rows and, in readWeek, for the time of the first sign-in, which limits how many days are listed.
 * topValue sets the scale of the week's chart. The save record must be open before a read, since
 * the LocalSaveData accessors need its store.
 */
#include "src/app/LearningStatus.h"

#include "engine/platform/Calendar.h"
#include "src/app/AppSettings.h"
#include "src/app/ItemManager.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/utils/DateUtils.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace app {

namespace {

constexpr int FIRST_SIGN_IN_REWARD = 13;
constexpr int FIRST_LESSON_REWARD = 4; // lessons 1-5 are reward kinds 4-8
constexpr const char* GOLD_TYPE = "gold";
constexpr const char* BACKGROUND_TYPE = "decoBg";

// The whole text must be a number: "7" gives 7, while an empty text, "7a" or a value too large for
// int gives nothing.
std::optional<int> parseNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<RewardRecord> rewardRecords() {
    return LocalSaveData::rewardStatus().value_or(std::vector<RewardRecord>{});
}

std::string days(int count) {
    return std::to_string(count) + LearningStatus::DAY_SUFFIX;
}

// A count on an exact multiple starts a full new period: with period 10, 23 gives 7 days and 20
// gives 10, not 0.
std::string nextReward(int count, int period) {
    return LearningStatus::NEXT_REWARD + days(period - count % period);
}

// The chapters of each lesson, as many as its progress list holds.
std::vector<LearningStatus::Lesson> lessons(const RewardManager& rewards) {
    const auto stored = LocalSaveData::progressStudy();
    const auto& defaults = AppSettings::DEF_PROGRESS_STUDY();
    std::vector<LearningStatus::Lesson> all;
    for (std::size_t lesson = 0; lesson < defaults.size(); ++lesson) {
        // A lesson missing or empty in the record takes its length from the defaults;
        // progressEntry then gives -1 for its chapters, so they show as never practised.
        const std::size_t chapters = stored && lesson < stored->size() && !(*stored)[lesson].empty()
                                         ? (*stored)[lesson].size()
                                         : defaults[lesson].size();
        LearningStatus::Lesson row;
        for (std::size_t chapter = 0; chapter < chapters; ++chapter)
            row.scores.push_back(
                LocalSaveData::progressEntry(static_cast<int>(lesson), static_cast<int>(chapter)));
        row.rewarded = rewards.checkRewardedBefore(FIRST_LESSON_REWARD + static_cast<int>(lesson));
        all.push_back(std::move(row));
    }
    return all;
}

LearningStatus::Week readWeek(const RewardManager& rewards, const std::vector<RewardRecord>& records) {
    LearningStatus::Week week;
    week.gold = rewards.getWeeklyGold();
    const auto starts = DateUtils::getWeekTimeStamp();
    std::copy_n(starts.begin(), std::min<std::size_t>(starts.size(), LearningStatus::DAYS),
                week.dayStarts.begin());
    week.top = LearningStatus::topValue(week.gold);
    week.upperLabel = week.top * 2 / 3;
    week.lowerLabel = week.top / 3;

    const auto first = std::find_if(records.begin(), records.end(),
                                    [](const RewardRecord& r) { return r.type_no == FIRST_SIGN_IN_REWARD; });
    // Without a first sign-in record the time 0 lies before the recent days, so the list runs to
    // its full five earlier days.
    const int before = LearningStatus::listedDaysBeforeToday(first != records.end() ? first->time : 0);
    for (int k = 0; k <= before; ++k) {
        // The week runs oldest first and the list newest first: k = 0 reads index 6, today, and k
        // = 5 index 1, so index 0 is charted but not listed.
        const std::size_t index = static_cast<std::size_t>(LearningStatus::DAYS - 1 - k);
        week.listed.push_back({k == 0 ? LearningStatus::TODAY : DateUtils::getDateOnly(week.dayStarts[index]),
                               std::to_string(week.gold[index]) + LearningStatus::GOLD_SUFFIX, k});
    }
    return week;
}

} // namespace

LearningStatus::Summary LearningStatus::readSummary(const RewardManager& rewards) {
    return {rewards.getWeeklyGold().back(), LocalSaveData::totalAttendance(),
            LocalSaveData::currentCtnAttendance()};
}

LearningStatus LearningStatus::read(const RewardManager& rewards) {
    LearningStatus status;
    status.summary = readSummary(rewards);
    const auto records = rewardRecords();
    for (const RewardRecord& record : records) {
        // getInfoByTypeNo is asked just for kinds 1 to KIND_COUNT; a record with another number is
        // left out of the history.
        if (record.type_no < 1 || record.type_no > RewardManager::KIND_COUNT)
            continue;
        if (DateUtils::isTodayBySecond(record.time))
            status.history.push_back(historyRow(record));
    }
    status.week = readWeek(rewards, records);

    const int studyDays = LocalSaveData::totalAttendance();
    const int longestRun = LocalSaveData::maxCtnAttendance();
    status.totals.gold = std::to_string(LocalSaveData::gold()) + GOLD_SUFFIX;
    status.totals.gems = std::to_string(LocalSaveData::gemStone()) + GEM_SUFFIX;
    status.totals.studyDays = days(studyDays);
    status.totals.longestRun = days(longestRun);
    status.totals.nextTotalReward = nextReward(studyDays, TOTAL_REWARD_PERIOD);
    status.totals.nextRunReward = nextReward(longestRun, RUN_REWARD_PERIOD);
    status.totals.lessons = lessons(rewards);
    return status;
}

int LearningStatus::topValue(const std::array<int, DAYS>& gold) {
    const int largest = *std::max_element(gold.begin(), gold.end());
    if (largest <= MIN_TOP_VALUE)
        return MIN_TOP_VALUE;
    // Rounds up to whole steps, then to a multiple of 3: 160 needs 4 steps, raised to 6, so the
    // top is 300. With 4 steps the gridlines would be cut to 133 and 66.
    int steps = (largest + TOP_STEP - 1) / TOP_STEP;
    if (steps % 3 != 0)
        steps += 3 - steps % 3;
    return TOP_STEP * steps;
}

LearningStatus::HistoryRow LearningStatus::historyRow(const RewardRecord& record) {
    const RewardManager::Kind& kind = RewardManager::getInfoByTypeNo(record.type_no);
    HistoryRow row;
    row.title = RewardManager::titleOf(record.type_no, record.info);
    if (kind.type == GOLD_TYPE) {
        row.amount = std::to_string(kind.sub) + "G";
        row.icon = RewardManager::GOLD_ICON;
        return row;
    }
    row.amount = ITEM_AMOUNT;
    if (kind.type != BACKGROUND_TYPE) {
        row.icon = ItemManager::itemPicture(kind.type, kind.sub);
        return row;
    }
    // A background's info is the number (1-10) of the stage that won it; its picture counts from 0.
    if (auto stage = parseNumber(record.info); stage && *stage >= 1 && *stage <= 10)
        row.icon = ItemManager::itemPicture(kind.type, *stage - 1);
    // Info that is no number or lies outside 1-10 leaves the icon empty, while title and amount
    // stay filled.
    return row;
}

int LearningStatus::listedDaysBeforeToday(std::int64_t firstSignIn) {
    const engine::Calendar& calendar = Services::calendar();
    int listed = 0;
    // A day is listed when the day after it began later than the first sign-in. For a sign-in at
    // noon two days ago, today's and yesterday's midnights pass and the one before fails, so 2 is
    // returned.
    while (listed < LISTED_DAYS_BEFORE_TODAY && calendar.daysBeforeToday(listed) > firstSignIn)
        ++listed;
    return listed;
}

} // namespace app
