/*
 * Replays study days against the stored record. Each function writes the save data first and
 * returns early when that fails, so the server reports and the figure on screen never run ahead of
 * what was stored. The clock set by a visit stays set, and later grants run under it.
 */
#include "src/shell/tour/LearnerHistory.h"

#include "engine/platform/Calendar.h"
#include "src/app/ItemManager.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardCheck.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/component/AvatarContainer.h"

#include <charconv>
#include <optional>

namespace app::history {

namespace {

constexpr int STAGE_BACKGROUND_REWARD = 11;
constexpr std::size_t BACKGROUND_FIELD = 12;

} // namespace

engine::Status visit(engine::ManualCalendar& calendar, std::int64_t unixSeconds) {
    calendar.setNow(unixSeconds);
    return RewardCheck::countAttendanceAndCheckRewards();
}

engine::Status grant(int typeNo, const std::string& info) {
    const RewardManager::Kind& kind = RewardManager::getInfoByTypeNo(typeNo);
    // The reward entry and its gold or item share one update, so a failed commit stores neither.
    LocalSaveData::Update update;
    const RewardManager::Grant granted = RewardManager::addRewardTo(update, typeNo, info);
    std::optional<ItemRecord> item;
    if (kind.type == "gold") {
        update.setGold(update.gold() + kind.sub);
    } else if (typeNo == STAGE_BACKGROUND_REWARD) {
        // Stage numbers start at 1 and item indexes at 0: info "3" adds item 2.
        int stage = 0;
        std::from_chars(info.data(), info.data() + info.size(), stage);
        item = ItemManager::addItemTo(update, kind.type, stage - 1);
    } else {
        item = ItemManager::addItemTo(update, kind.type, kind.sub);
    }
    if (auto stored = update.commit(); !stored)
        return stored;
    RewardManager::report(granted);
    if (item)
        ItemManager::report(*item);
    return {};
}

engine::Status wearBackground(int background) {
    auto code = LocalSaveData::avatarTypes().value_or(std::vector<int>{});
    // With no stored code the vector is empty, so it is normalized before field 12 is written.
    code = AvatarContainer::normalized(std::move(code));
    code[BACKGROUND_FIELD] = background;
    if (auto stored = LocalSaveData::setAvatarTypes(code); !stored)
        return stored;
    if (auto* avatar = Services::avatar())
        avatar->setDecoBg(background);
    return {};
}

} // namespace app::history
