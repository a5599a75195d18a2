/*
 * Collects the attendance count and whatever it earns in a single update, then commits it. Only
 * after that do the in-memory attendance, the item and reward logs and the toasts follow, so an
 * early return on a failed write leaves them untouched.
 */
#include "src/app/RewardCheck.h"

#include "src/app/AttendanceManager.h"
#include "src/app/ItemManager.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/app/ToastSink.h"
#include "src/utils/DateUtils.h"

#include <optional>
#include <vector>

namespace app {

engine::Status RewardCheck::countAttendanceAndCheckRewards() {
    auto* rewards = Services::rewardManager();
    if (!rewards)
        return AttendanceManager::init();
    DateUtils::initLocalDate();
    LocalSaveData::Update update;
    const AttendanceManager::Count counted = AttendanceManager::count(update);
    std::vector<RewardManager::Grant> grants;
    std::vector<ToastEntry> toasts;
    std::optional<ItemRecord> ornament;
    if (!rewards->checkRewardedBefore(FIRST_SIGN_IN_REWARD)) {
        // An ornament already owned is not added again, but the reward record and its notice still
        // follow.
        if (auto* items = Services::itemManager();
            items && !items->hasItem(FIRST_SIGN_IN_ITEM_TYPE, FIRST_SIGN_IN_ITEM))
            ornament = ItemManager::addItemTo(update, FIRST_SIGN_IN_ITEM_TYPE, FIRST_SIGN_IN_ITEM);
        grants.push_back(RewardManager::addRewardTo(update, FIRST_SIGN_IN_REWARD));
        toasts.push_back({ItemManager::itemPicture(FIRST_SIGN_IN_ITEM_TYPE, FIRST_SIGN_IN_ITEM),
                          grants.back().title + FIRST_SIGN_IN_SUFFIX});
    } else if ((AttendanceManager::didAttendToday || counted.isNewDay) &&
               !rewards->didAttendanceRewardToday()) {
        toasts = rewards->addDailyRewardTo(update, grants, counted.week);
    }
    // With nothing to store the write is skipped, yet the count is still applied.
    if (!update.isEmpty()) {
        if (auto written = update.commit(); !written)
            return written;
    }
    AttendanceManager::apply(counted);
    if (ornament)
        ItemManager::report(*ornament);
    RewardManager::reportAndShow(grants, toasts);
    return {};
}

} // namespace app
