#include "src/app/AccountRecord.h"

#include "src/app/AppSettings.h"
#include "src/app/ItemManager.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"

#include <functional>

namespace app {

engine::Status AccountRecord::store(const SignedInAccount& account) {
    const std::vector<std::function<engine::Status()>> writes = {
        [&] { return account.gold ? LocalSaveData::setGold(*account.gold) : engine::Status{}; },
        [&] { return account.gemStone ? LocalSaveData::setGemStone(*account.gemStone) : engine::Status{}; },
        [&] {
            return account.picProfile ? LocalSaveData::setPicProfile(*account.picProfile) : engine::Status{};
        },
        [&] { return LocalSaveData::setNationIndex(account.nationIndex); },
        [&] { return LocalSaveData::setAvatarTypes(account.avatarTypes); },
        [&] { return LocalSaveData::setUsername(account.username); },
        [&] { return LocalSaveData::setLanguage(account.language); },
        [&] { return LocalSaveData::setUniqId(account.uniqId); },
        [&] {
            return account.reward
                       ? LocalSaveData::setRewardStatus(RewardManager::recordsFromLog(*account.reward))
                       : engine::Status{};
        },
        [&] {
            return account.item ? LocalSaveData::setItemStatus(ItemManager::recordsFromLog(*account.item))
                                : engine::Status{};
        },
        [&] { return LocalSaveData::setSignInState(account.signInState); },
    };
    for (const auto& write : writes) {
        if (auto written = write(); !written)
            return written;
    }
    return {};
}

engine::Status AccountRecord::applyProgress(const UserProgress& progress) {
    std::vector<ProgressLesson> lessons;
    if (auto stored = LocalSaveData::progressStudy())
        lessons = std::move(*stored);
    const auto& defaults = AppSettings::DEF_PROGRESS_STUDY();
    bool changed = false;
    for (std::size_t lesson = 0; lesson < progress.lessons.size(); ++lesson) {
        // A lesson the device lacks starts from its never-practised entries.
        while (lessons.size() <= lesson) {
            const auto& chapters = defaults[lessons.size()];
            lessons.emplace_back(chapters.begin(), chapters.end());
        }
        const auto& scores = progress.lessons[lesson];
        if (!scores)
            continue;
        ProgressLesson restored;
        for (int score : *scores)
            restored.emplace_back(std::to_string(score));
        lessons[lesson] = std::move(restored);
        changed = true;
    }
    return changed ? LocalSaveData::setProgressStudy(lessons) : engine::Status{};
}

engine::Status AccountRecord::applyGameData(const GameData& data) {
    std::vector<int> counts = LocalSaveData::gameClearCount().value_or(AppSettings::DEF_GAME_CLEAR_COUNT());
    counts.resize(data.clearCounts.size(), 0);
    bool changed = false;
    for (std::size_t stage = 0; stage < data.clearCounts.size(); ++stage) {
        if (data.clearCounts[stage] == 0)
            continue;
        counts[stage] = data.clearCounts[stage];
        changed = true;
    }
    return changed ? LocalSaveData::setGameClearCount(counts) : engine::Status{};
}

} // namespace app
