// LocalSaveData: the learner's persistent record "savedData" on the platform's key-value
// store. One typed accessor per key; every setter is one durable write. Lists are changed by
// reading them, changing the copy and storing the whole list back at once.
#pragma once

#include "engine/core/Result.h"
#include "engine/platform/Value.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace app {

struct ItemRecord {
    std::string type; // "decoHead", "decoFace", "decoBreast", "decoBack", "decoBg"
    int sub = 0;
    friend bool operator==(const ItemRecord&, const ItemRecord&) = default;
};

struct RewardRecord {
    int type_no = 0;
    std::string type;
    int sub = 0;
    std::string info;
    std::int64_t time = 0; // Unix seconds
    friend bool operator==(const RewardRecord&, const RewardRecord&) = default;
};

// One lesson's progress entries as stored: numbers, or the decimal texts a restore brings.
using ProgressLesson = std::vector<engine::Value>;

class LocalSaveData {
public:
    static constexpr const char* STORE_NAME = "savedData";

    // Opens (or creates) "savedData" in the data folder; later calls return the same store.
    // A damaged file is moved aside by the store and a fresh one starts; `recoveryNote` then
    // says what happened.
    static engine::Result<engine::KeyValueStore*> init(const std::filesystem::path& dataFolder);
    static void installForTests(std::unique_ptr<engine::KeyValueStore> store);
    static void resetForTests();
    [[nodiscard]] static bool isOpen();
    [[nodiscard]] static const std::string& recoveryNote();

    // Text keys: none (nullopt) when never written.
    static std::optional<std::string> uniqId(); // key "gamerId"
    static engine::Status setUniqId(const std::string& id);
    static std::optional<std::string> username();
    static engine::Status setUsername(const std::string& name);
    static std::optional<std::string> language();
    static engine::Status setLanguage(const std::string& code);

    // Integer keys: 0 when never written.
    static int nationIndex();
    static engine::Status setNationIndex(int code);
    static int signInState();
    static engine::Status setSignInState(int state);
    static int gold();
    static engine::Status setGold(int amount);
    static int gemStone();
    static engine::Status setGemStone(int count);
    static int totalAttendance();
    static engine::Status setTotalAttendance(int days);
    static int currentCtnAttendance();
    static engine::Status setCurrentCtnAttendance(int days);
    static int maxCtnAttendance();
    static engine::Status setMaxCtnAttendance(int days);

    // List keys: none when never written.
    static std::optional<std::vector<int>> avatarTypes();
    static engine::Status setAvatarTypes(const std::vector<int>& code);
    static std::optional<std::vector<std::uint8_t>> picProfile();
    static engine::Status setPicProfile(const std::vector<std::uint8_t>& png);
    static std::optional<std::vector<ProgressLesson>> progressStudy();
    static engine::Status setProgressStudy(const std::vector<ProgressLesson>& progress);
    static engine::Status setProgressStudy(const std::vector<std::vector<int>>& progress);
    static std::optional<std::vector<int>> gameClearCount();
    static engine::Status setGameClearCount(const std::vector<int>& counts);
    static std::optional<std::vector<ItemRecord>> itemStatus();
    static engine::Status setItemStatus(const std::vector<ItemRecord>& items);
    static std::optional<std::vector<RewardRecord>> rewardStatus();
    static engine::Status setRewardStatus(const std::vector<RewardRecord>& rewards);
    static std::optional<std::vector<std::int64_t>> attendanceDate();
    static engine::Status setAttendanceDate(const std::vector<std::int64_t>& days);

    // Progress helpers, by numeric value: "-1" counts as -1 and "80" as 80. A missing lesson or
    // chapter reads as -1.
    static int progressEntry(int lesson, int chapter);
    // Stores one entry (lesson and chapter from 0) by reading the list and writing it back.
    static engine::Status setProgressEntry(int lesson, int chapter, int score);
    // A lesson is studied when none of its entries is -1.
    static bool isLessonStudied(int lesson);
    static int completedChapters(int lesson);

    // The first start writes the game clear counts, the progress and the empty reward and item
    // lists, and nothing else. Returns whether this was the first start.
    static bool applyFirstStartDefaults();

private:
    static engine::KeyValueStore& store();

    static std::unique_ptr<engine::KeyValueStore> _store;
    static std::string _recoveryNote;
};

} // namespace app
