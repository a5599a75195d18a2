// RewardManager: every kind of reward, the reward list of the save record, the daily attendance
// rewards and the gold earned per day. Holds no state beyond its table: the save record is the
// list, read afresh by every operation.
#pragma once

#include "engine/core/Result.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ToastSink.h"
#include "src/net/Replies.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class RewardManager {
public:
    struct Kind {
        std::string type;  // "gold" or a decoration kind ("decoBreast", "decoHead", "decoBg")
        int sub = 0;       // the gold amount or the item number
        bool once = false; // granted at most once per info; never pruned
        std::string title; // "#" stands for the info
    };

    static constexpr int KIND_COUNT = 16;
    // Every tenth attended day is worth the table's 200 gold: the grant, its toast, the history
    // and the per-day sums all read this one amount.
    static constexpr int TENTH_DAY_GOLD = 200;
    static constexpr std::int64_t WEEK_SECONDS = 604800;
    static constexpr const char* GOLD_ICON = "historyGold";
    // A reward recorded in an update, to be told to the server once the update is stored.
    struct Grant {
        int type_no = 0;
        std::string info;
        std::string title;
    };

    // Indexed by type_no 1..16; entry 0 is empty.
    static const std::array<Kind, KIND_COUNT + 1>& DATA();
    static const std::array<std::string, KIND_COUNT + 1>& TITLE_BY_TYPE_NO();

    // The title of a reward: the first "#" of the kind's title replaced by the info, in which the
    // first "_" reads " - " ("2_3" gives "Lesson 2 - 3 ..."). An empty info leaves the title as is.
    static std::string titleOf(int type_no, std::string_view info);
    // The table row of a kind; an unknown type_no gives the empty row 0.
    static const Kind& getInfoByTypeNo(int type_no);

    // Grants a reward and returns its title. Without onComplete the record is saved at once and
    // then the server is told without waiting; a failed write records and tells nothing and gives
    // the error. With onComplete the server is told first; the record is saved when any reply
    // arrives, then onComplete runs; a connection failure or a failed write runs onFail only.
    engine::Result<std::string> addRewardData(int type_no, const std::string& info = "",
                                              std::function<void()> onComplete = nullptr,
                                              std::function<void()> onFail = nullptr);

    // Why a confirmed grant stored nothing.
    enum class Failure { Connection, Storage };

    // A confirmed grant that gives an item (the lesson rewards, kinds 4 to 8): the server is told
    // first; when it answers, the record and the item (unless already owned) are stored in one
    // transaction and the item is logged with the server, then onComplete runs. Otherwise onFail
    // runs with the reason and nothing is stored.
    void addItemRewardData(int type_no, std::function<void()> onComplete,
                           std::function<void(Failure)> onFail);

    // A reward's record added to `update`, for an event that stores more with it (its gold, an
    // item); report() it once the update is committed.
    static Grant addRewardTo(LocalSaveData::Update& update, int type_no, const std::string& info = "");
    // Tells the server's reward log of a reward that is stored, without waiting.
    static void report(const Grant& grant);

    // A record of the kind exists; with an info, only one with exactly that info counts.
    [[nodiscard]] bool checkRewardedBefore(int type_no, std::string_view info = "") const;
    // A first-sign-in, daily or tenth-day record was granted on the snapshot's local date.
    [[nodiscard]] bool didAttendanceRewardToday() const;
    // A week reward is younger than seven days.
    [[nodiscard]] bool didWeekAttendanceReward() const;

    // The day's attendance reward, once attendance has counted a new day; then prunes the
    // repeatable records older than a week. The records, the gold and the pruning are stored
    // together; the toasts show only then, and a failed write leaves the day to the next call.
    engine::Status init();

    // The day's grant added to `update` (its records, its gold, the pruning), for an event that
    // stores more with it; returns its toasts. The caller has checked that it is due.
    std::vector<ToastEntry> addDailyRewardTo(LocalSaveData::Update& update, std::vector<Grant>& grants,
                                             const std::array<int, 7>& week) const;
    // Once grants are stored: tells the server of each and shows the toasts.
    static void reportAndShow(const std::vector<Grant>& grants, const std::vector<ToastEntry>& toasts);

    // Gold earned on each of the last seven local days, today last.
    [[nodiscard]] std::array<int, 7> getWeeklyGold() const;

    // The reward list rebuilt from the server's reward log, in the log's order.
    static std::vector<RewardRecord> recordsFromLog(const std::vector<RewardLogEntry>& log);
    // Replaces the save record's reward list with the server's log.
    static engine::Status restoreFromLog(const std::vector<RewardLogEntry>& log);

private:
    static std::vector<RewardRecord> records();
    static void pruneOldRecordsIn(LocalSaveData::Update& update);
};

} // namespace app
