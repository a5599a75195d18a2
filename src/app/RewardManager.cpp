/*
 * Grants rewards in two steps: addRewardTo() puts a record into an update, and once that update is
 * committed report() tells the server. The confirmed grants turn this round and open their update
 * only inside the server's reply. The attendance path goes from init(), or from a caller with its
 * own update, through addDailyRewardTo() to reportAndShow(). Checks and sums read the saved list,
 * so a record still in an uncommitted update does not count for them.
 */
#include "src/app/RewardManager.h"

#include "engine/platform/Calendar.h"
#include "src/app/AttendanceManager.h"
#include "src/app/ItemManager.h"
#include "src/app/Services.h"
#include "src/net/NetManager.h"
#include "src/utils/DateUtils.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace app {

namespace {

// These numbers index the rows of DATA() and are stored in the records, so they must stay in step
// with both.
constexpr int FIRST_SIGN_IN = 13;
constexpr int DAILY = 14;
constexpr int WEEK = 15;
constexpr int TENTH_DAY = 16;
constexpr int DAILY_GOLD = 50;

// Row 0 exists in the table but is not a known kind, hence the lower bound of 1.
bool isKnownKind(int type_no) {
    return type_no >= 1 && type_no <= RewardManager::KIND_COUNT;
}

std::string withAmount(const std::string& title, int gold) {
    return title + " (" + std::to_string(gold) + "G)";
}

} // namespace

// The table is built once, on the first call, so references to its rows stay valid for the rest of
// the run. The position of a row is its type_no: inserting or reordering rows would give saved
// records another meaning.
const std::array<RewardManager::Kind, RewardManager::KIND_COUNT + 1>& RewardManager::DATA() {
    static const std::array<Kind, KIND_COUNT + 1> table = [] {
        const auto& t = TITLE_BY_TYPE_NO();
        return std::array<Kind, KIND_COUNT + 1>{
            Kind{"", 0, false, t[0]},
            Kind{"gold", 100, true, t[1]},
            Kind{"gold", 20, false, t[2]},
            Kind{"gold", 200, true, t[3]},
            Kind{"decoBreast", 5, true, t[4]},
            Kind{"decoHead", 14, true, t[5]},
            Kind{"decoBreast", 16, true, t[6]},
            Kind{"decoHead", 11, true, t[7]},
            Kind{"decoHead", 12, true, t[8]},
            Kind{"gold", 200, true, t[9]},
            Kind{"gold", 50, false, t[10]},
            Kind{"decoBg", -1, true, t[11]},
            Kind{"gold", 20, false, t[12]},
            Kind{"decoBreast", 0, true, t[13]},
            Kind{"gold", DAILY_GOLD, false, t[14]},
            Kind{"gold", 200, false, t[15]},
            Kind{"gold", TENTH_DAY_GOLD, false, t[16]},
        };
    }();
    return table;
}

// Runs parallel to the rows of DATA(), which takes its titles from here by index.
const std::array<std::string, RewardManager::KIND_COUNT + 1>& RewardManager::TITLE_BY_TYPE_NO() {
    static const std::array<std::string, KIND_COUNT + 1> titles{
        "",
        "Lesson # 학습 완료",
        "Lesson # 연습 문제 완료",
        "Lesson # 연습 문제 만점",
        "Lesson 1 학습 완료",
        "Lesson 2 학습 완료",
        "Lesson 3 학습 완료",
        "Lesson 4 학습 완료",
        "Lesson 5 학습 완료",
        "Stage # 미션 성공",
        "Stage #회 미션 성공",
        "Stage # 3회 미션 성공",
        "게임 보너스 획득",
        "최초 로그인 보상",
        "#일 출석 보상",
        "일주일 개근 보상",
        "#일 누적 출석 보상",
    };
    return titles;
}

std::string RewardManager::titleOf(int type_no, std::string_view info) {
    std::string title = getInfoByTypeNo(type_no).title;
    if (info.empty())
        return title;
    // Only the first underscore is replaced, so "1_2_3" reads "1 - 2_3". This is done on a copy;
    // the record and the server log keep the info as given.
    std::string detail(info);
    if (auto underscore = detail.find('_'); underscore != std::string::npos)
        detail.replace(underscore, 1, " - ");
    if (auto hash = title.find('#'); hash != std::string::npos)
        title.replace(hash, 1, detail);
    return title;
}

const RewardManager::Kind& RewardManager::getInfoByTypeNo(int type_no) {
    return DATA()[isKnownKind(type_no) ? type_no : 0];
}

std::vector<RewardRecord> RewardManager::records() {
    return LocalSaveData::rewardStatus().value_or(std::vector<RewardRecord>{});
}

RewardManager::Grant RewardManager::addRewardTo(LocalSaveData::Update& update, int type_no,
                                                const std::string& info) {
    // The kind's type and sub are copied into the record, so later sums use the amount stored at
    // the grant. The gold balance is not touched here; a caller granting gold has to add it to the
    // same update.
    const Kind& kind = getInfoByTypeNo(type_no);
    auto list = update.rewardStatus().value_or(std::vector<RewardRecord>{});
    list.push_back({type_no, kind.type, kind.sub, info, Services::calendar().now()});
    update.setRewardStatus(list);
    return {type_no, info, titleOf(type_no, info)};
}

void RewardManager::report(const Grant& grant) {
    Services::net().addRewardLog(grant.type_no, grant.info);
}

engine::Result<std::string> RewardManager::addRewardData(int type_no, const std::string& info,
                                                         std::function<void()> onComplete,
                                                         std::function<void()> onFail) {
    // Whether onComplete is given decides the order: without it the device stores first, with it
    // the server answers first. An onFail passed alone is never called, as the error is then
    // returned.
    if (!onComplete) {
        LocalSaveData::Update update;
        const Grant grant = addRewardTo(update, type_no, info);
        // The server hears of what the device keeps, never of a reward it failed to keep.
        if (auto written = update.commit(); !written)
            return written.error();
        report(grant);
        return grant.title;
    }
    // Any reply is the server's answer; only a failed exchange leaves the list untouched.
    Services::net().addRewardLog(type_no, info,
                                 [type_no, info, onComplete = std::move(onComplete),
                                  onFail = std::move(onFail)](engine::Status answered) {
                                     // A failed exchange, or an answer whose record cannot be
                                     // stored, records nothing.
                                     LocalSaveData::Update update;
                                     addRewardTo(update, type_no, info);
                                     if (answered && update.commit()) {
                                         onComplete();
                                         return;
                                     }
                                     if (onFail)
                                         onFail();
                                 });
    // The title is returned before the server has answered, so on this path it does not mean that
    // the reward was stored.
    return titleOf(type_no, info);
}

void RewardManager::addItemRewardData(int type_no, std::function<void()> onComplete,
                                      std::function<void(Failure)> onFail) {
    Services::net().addRewardLog(
        type_no, "",
        [type_no, onComplete = std::move(onComplete), onFail = std::move(onFail)](engine::Status answered) {
            if (!answered) {
                if (onFail)
                    onFail(Failure::Connection);
                return;
            }
            const Kind& kind = getInfoByTypeNo(type_no);
            LocalSaveData::Update update;
            addRewardTo(update, type_no);
            // Ownership is checked in the same update that takes the item, and both type and sub
            // must match. For an item already owned, only the reward record is written and no item
            // is reported.
            const auto owned = update.itemStatus().value_or(std::vector<ItemRecord>{});
            std::optional<ItemRecord> item;
            if (std::none_of(owned.begin(), owned.end(),
                             [&](const ItemRecord& r) { return r.type == kind.type && r.sub == kind.sub; }))
                item = ItemManager::addItemTo(update, kind.type, kind.sub);
            if (!update.commit()) {
                if (onFail)
                    onFail(Failure::Storage);
                return;
            }
            // The item is reported only after the commit, so the server does not hear of one the
            // device failed to store.
            if (item)
                ItemManager::report(*item);
            if (onComplete)
                onComplete();
        });
}

bool RewardManager::checkRewardedBefore(int type_no, std::string_view info) const {
    const auto list = records();
    return std::any_of(list.begin(), list.end(), [&](const RewardRecord& r) {
        // An empty info matches a record with whatever info; otherwise the match is exact, so "2"
        // does not find "2_3".
        return r.type_no == type_no && (info.empty() || r.info == info);
    });
}

bool RewardManager::didAttendanceRewardToday() const {
    const auto list = records();
    return std::any_of(list.begin(), list.end(), [](const RewardRecord& r) {
        // The week reward need not be listed, because addDailyRewardTo() grants it only together
        // with a daily one.
        return (r.type_no == FIRST_SIGN_IN || r.type_no == DAILY || r.type_no == TENTH_DAY) &&
               DateUtils::isTodayBySecond(r.time);
    });
}

bool RewardManager::didWeekAttendanceReward() const {
    const std::int64_t weekAgo = Services::calendar().now() - WEEK_SECONDS;
    const auto list = records();
    // The comparison is strict: a week reward exactly 604800 seconds old no longer blocks the
    // next.
    return std::any_of(list.begin(), list.end(),
                       [weekAgo](const RewardRecord& r) { return r.type_no == WEEK && r.time > weekAgo; });
}

engine::Status RewardManager::init() {
    // A second call on the same day stops here, because the record stored by the first is found.
    // Attendance must have been counted before, since both the flag and the week below come from
    // AttendanceManager.
    if (!AttendanceManager::didAttendToday || didAttendanceRewardToday())
        return {};
    LocalSaveData::Update update;
    std::vector<Grant> grants;
    const auto toasts = addDailyRewardTo(update, grants, AttendanceManager::weekAttendance);
    if (auto written = update.commit(); !written)
        return written;
    reportAndShow(grants, toasts);
    return {};
}

std::vector<ToastEntry> RewardManager::addDailyRewardTo(LocalSaveData::Update& update,
                                                        std::vector<Grant>& grants,
                                                        const std::array<int, 7>& week) const {
    const int total = update.totalAttendance();
    const std::string days = std::to_string(total);
    // The week is whole when none of its seven entries is 0.
    const bool wholeWeek = std::find(week.begin(), week.end(), 0) == week.end();

    std::vector<ToastEntry> toasts;
    int gold = 0;
    // Adds the record, its toast and its gold together. The amount must equal the kind's sub,
    // which is what the record stores and getWeeklyGold() later sums.
    auto grant = [&](int type_no, const std::string& info, int amount) {
        grants.push_back(addRewardTo(update, type_no, info));
        toasts.push_back({GOLD_ICON, withAmount(grants.back().title, amount)});
        gold += amount;
    };
    // The cases exclude each other and the whole week comes first. A whole week completed on day
    // 20 gives 50 + 200 = 250 gold and no tenth-day record; day 20 without one gives 200, and day
    // 21 gives 50.
    if (wholeWeek && !didWeekAttendanceReward()) {
        grant(DAILY, days, DATA()[DAILY].sub);
        grant(WEEK, "", DATA()[WEEK].sub);
    } else if (total > 0 && total % 10 == 0) {
        grant(TENTH_DAY, days, TENTH_DAY_GOLD);
    } else {
        grant(DAILY, days, DATA()[DAILY].sub);
    }
    // The gold is added once, as the sum of the grants, in the update that holds their records, so
    // balance and history are stored together.
    update.setGold(update.gold() + gold);
    pruneOldRecordsIn(update);
    return toasts;
}

void RewardManager::pruneOldRecordsIn(LocalSaveData::Update& update) {
    const std::int64_t weekAgo = DateUtils::LOCAL_DATE_INST - WEEK_SECONDS;
    auto list = update.rewardStatus().value_or(std::vector<RewardRecord>{});
    std::erase_if(list, [weekAgo](const RewardRecord& r) {
        // Records of `once` kinds must survive, since checkRewardedBefore() finds earlier grants
        // by them. An unknown type_no reads row 0, whose `once` is false, so its old records go
        // too.
        return !getInfoByTypeNo(r.type_no).once && r.time < weekAgo;
    });
    update.setRewardStatus(list);
}

void RewardManager::reportAndShow(const std::vector<Grant>& grants, const std::vector<ToastEntry>& toasts) {
    for (const Grant& grant : grants)
        report(grant);
    // Without a sink the notices are skipped, but the server has already been told of the grants.
    if (ToastSink* sink = Services::toastSink(); sink && !toasts.empty())
        sink->showItem(toasts);
}

std::array<int, 7> RewardManager::getWeeklyGold() const {
    const auto& calendar = Services::calendar();
    const auto list = records();
    std::array<int, 7> gold{};
    for (int i = 0; i < 7; ++i) {
        // Day bounds come from the calendar, so a day of 23 or 25 hours loses nothing.
        const std::int64_t start = calendar.daysBeforeToday(6 - i);
        const std::int64_t end = calendar.daysBeforeToday(5 - i);
        for (const RewardRecord& r : list)
            if (r.type == "gold" && r.time >= start && r.time < end)
                gold[i] += r.sub;
    }
    return gold;
}

std::vector<RewardRecord> RewardManager::recordsFromLog(const std::vector<RewardLogEntry>& log) {
    std::vector<RewardRecord> list;
    for (const RewardLogEntry& entry : log) {
        // Entries of an unknown kind are skipped, as there is no row to take a type and sub from.
        if (!isKnownKind(entry.typeNo))
            continue;
        const Kind& kind = DATA()[entry.typeNo];
        // The log gives the kind, info and time; type and sub come from the present table.
        list.push_back(
            {entry.typeNo, kind.type, kind.sub, entry.info, DateUtils::dateToSecond(entry.loggedAt)});
    }
    return list;
}

engine::Status RewardManager::restoreFromLog(const std::vector<RewardLogEntry>& log) {
    return LocalSaveData::setRewardStatus(recordsFromLog(log));
}

} // namespace app
