#include "src/app/RewardCheck.h"

#include "src/app/AttendanceManager.h"
#include "src/app/ItemManager.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/app/ToastSink.h"
#include "src/utils/DateUtils.h"

namespace app {

void RewardCheck::countAttendanceAndCheckRewards() {
    AttendanceManager::init();
    checkRewards();
}

void RewardCheck::checkRewards() {
    DateUtils::initLocalDate();
    auto* rewards = Services::rewardManager();
    if (!rewards)
        return;
    if (rewards->checkRewardedBefore(FIRST_SIGN_IN_REWARD)) {
        rewards->init();
        return;
    }
    // Recorded at once, without waiting for the server.
    if (auto* items = Services::itemManager();
        items && !items->hasItem(FIRST_SIGN_IN_ITEM_TYPE, FIRST_SIGN_IN_ITEM))
        items->addItem(FIRST_SIGN_IN_ITEM_TYPE, FIRST_SIGN_IN_ITEM);
    const std::string title = rewards->addRewardData(FIRST_SIGN_IN_REWARD);
    if (auto* toasts = Services::toastSink())
        toasts->showItem({{ItemManager::itemPicture(FIRST_SIGN_IN_ITEM_TYPE, FIRST_SIGN_IN_ITEM),
                           title + FIRST_SIGN_IN_SUFFIX}});
}

} // namespace app
