/*
 * Turns what a finished sign-in or the server delivers into writes on the save record. A sign-in
 * gathers its fields in one LocalSaveData::Update, and its optional fields are written only when
 * they hold a value. Progress and game results are merged instead: the stored list is read, the
 * entries the server holds replace theirs, and the whole list is written back only if something
 * was replaced. The status of the write goes back to the caller.
 */
#include "src/app/AccountRecord.h"

#include "src/app/AppSettings.h"
#include "src/app/ItemManager.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"

namespace app {

engine::Status AccountRecord::store(const SignedInAccount& account) {
    // One transaction: a kill half-way leaves the device as it was before the sign-in.
    LocalSaveData::Update update;
    if (account.gold)
        update.setGold(*account.gold);
    if (account.gemStone)
        update.setGemStone(*account.gemStone);
    if (account.picProfile)
        update.setPicProfile(*account.picProfile);
    update.setNationIndex(account.nationIndex)
        .setAvatarTypes(account.avatarTypes)
        .setUsername(account.username)
        .setLanguage(account.language)
        .setUniqId(account.uniqId);
    if (account.reward)
        update.setRewardStatus(RewardManager::recordsFromLog(*account.reward));
    if (account.item)
        update.setItemStatus(ItemManager::recordsFromLog(*account.item));
    update.setSignInState(account.signInState);
    return update.commit();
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
            // lessons.size() is the index of the lesson about to be added, so each pass copies the
            // matching default row: with 2 stored lessons and `lesson` at 3, rows 2 and 3 are
            // appended.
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
    // Fits the stored list to the reply's length before it is indexed: {3, 1} with a reply of {0,
    // 2, 5} becomes {3, 1, 0}, then {3, 2, 5}.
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
