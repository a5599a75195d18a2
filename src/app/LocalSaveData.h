// LocalSaveData: the learner's persistent record "savedData" on the platform's key-value
// store. One typed accessor per key; every setter is one durable write, and an Update stores the
// writes of one event together. Lists are changed by reading them, changing the copy and storing
// the whole list back at once. A key holding a value of another type reads as absent and is
// left as it is until its writer stores a new value.
#pragma once

#include "engine/core/Result.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Value.h"
#include "src/content/ReviewContent.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A question the learner got wrong, kept for review on a schedule of five boxes (ReviewManager).
struct ReviewItem {
    ReviewRef ref;
    std::string hash;        // of the question's content when it was missed (ReviewContent::hashOf)
    std::int64_t missed = 0; // Unix seconds of the last wrong answer
    int box = 1;             // 1 to 5
    std::int64_t due = 0;    // the local midnight of the day it is due
    friend bool operator==(const ReviewItem&, const ReviewItem&) = default;
};

// One lesson's progress entries as stored: numbers, or the decimal texts a restore brings.
using ProgressLesson = std::vector<engine::Value>;

class LocalSaveData {
public:
    static constexpr const char* STORE_NAME = "savedData";
    // The keys of the record.
    struct Key {
        static constexpr const char* GAMER_ID = "gamerId";
        static constexpr const char* USERNAME = "username";
        static constexpr const char* LANGUAGE = "language";
        static constexpr const char* NATION_INDEX = "nationIndex";
        static constexpr const char* SIGN_IN_STATE = "signInState";
        static constexpr const char* GOLD = "gold";
        static constexpr const char* GEM_STONE = "gemStone";
        static constexpr const char* TOTAL_ATTENDANCE = "totalAttendance";
        static constexpr const char* CURRENT_CTN_ATTENDANCE = "currentCtnAttendance";
        static constexpr const char* MAX_CTN_ATTENDANCE = "maxCtnAttendance";
        static constexpr const char* AVATAR_TYPES = "avatarTypes";
        static constexpr const char* PIC_PROFILE = "picProfile";
        static constexpr const char* PROGRESS_STUDY = "progressStudy";
        static constexpr const char* GAME_CLEAR_COUNT = "gameClearCount";
        static constexpr const char* ITEM_STATUS = "itemStatus";
        static constexpr const char* REWARD_STATUS = "rewardStatus";
        static constexpr const char* ATTENDANCE_DATE = "attendanceDate";
        // Kept on this device only: no request sends it and a restore leaves it.
        static constexpr const char* REVIEW_ITEMS = "reviewItems";
    };

    // The interface text for a write that failed: nothing of it was kept, it is tried again.
    static constexpr const char* WRITE_FAILED_TEXT = "INFO_SAVE_WRITE";

    // Writes that one event makes, stored by commit() in one transaction: all of them or, on a
    // failure or a kill, none. Reads through an update see its own writes first, so a grant can
    // add to a list or a balance another grant of the same event changed.
    class Update {
    public:
        [[nodiscard]] std::optional<std::string> uniqId() const; // key "gamerId"
        Update& setUniqId(const std::string& id);
        [[nodiscard]] std::optional<std::string> username() const;
        Update& setUsername(const std::string& name);
        [[nodiscard]] std::optional<std::string> language() const;
        Update& setLanguage(const std::string& code);

        [[nodiscard]] int nationIndex() const;
        Update& setNationIndex(int code);
        [[nodiscard]] int signInState() const;
        Update& setSignInState(int state);
        [[nodiscard]] int gold() const;
        Update& setGold(int amount);
        [[nodiscard]] int gemStone() const;
        Update& setGemStone(int count);
        [[nodiscard]] int totalAttendance() const;
        Update& setTotalAttendance(int days);
        [[nodiscard]] int currentCtnAttendance() const;
        Update& setCurrentCtnAttendance(int days);
        [[nodiscard]] int maxCtnAttendance() const;
        Update& setMaxCtnAttendance(int days);

        [[nodiscard]] std::optional<std::vector<int>> avatarTypes() const;
        Update& setAvatarTypes(const std::vector<int>& code);
        [[nodiscard]] std::optional<std::vector<std::uint8_t>> picProfile() const;
        Update& setPicProfile(const std::vector<std::uint8_t>& png);
        [[nodiscard]] std::optional<std::vector<ProgressLesson>> progressStudy() const;
        Update& setProgressStudy(const std::vector<ProgressLesson>& progress);
        Update& setProgressStudy(const std::vector<std::vector<int>>& progress);
        [[nodiscard]] std::optional<std::vector<int>> gameClearCount() const;
        Update& setGameClearCount(const std::vector<int>& counts);
        [[nodiscard]] std::optional<std::vector<ItemRecord>> itemStatus() const;
        Update& setItemStatus(const std::vector<ItemRecord>& items);
        [[nodiscard]] std::optional<std::vector<RewardRecord>> rewardStatus() const;
        Update& setRewardStatus(const std::vector<RewardRecord>& rewards);
        [[nodiscard]] std::optional<std::vector<std::int64_t>> attendanceDate() const;
        Update& setAttendanceDate(const std::vector<std::int64_t>& days);
        [[nodiscard]] std::optional<std::vector<ReviewItem>> reviewItems() const;
        Update& setReviewItems(const std::vector<ReviewItem>& items);

        // Whether the key holds a value of any type, counting this update's writes.
        [[nodiscard]] bool holds(std::string_view key) const;
        [[nodiscard]] bool isEmpty() const { return _batch.empty(); }

        // Stores every write at once; on failure the record stays as it was.
        [[nodiscard]] engine::Status commit();

    private:
        [[nodiscard]] engine::Value read(std::string_view key) const;
        Update& write(std::string_view key, engine::Value value);

        engine::WriteBatch _batch;
    };

    // What the learner must be told about the record, once: part or all of it was unreadable
    // and was kept aside, it could not be opened, or it could not be written.
    struct Notice {
        enum class Kind { EntriesKeptAside, RecordKeptAside, Unavailable, WriteFailed };
        Kind kind = Kind::Unavailable;
        std::string textKey; // the interface text that tells the learner
        std::string detail;  // for the desktop shell: what happened and where any copy lies
    };

    // Opens (or creates) "savedData" in the data folder; later calls return the same store.
    // What the store had to set aside, or why it could not be opened, becomes the notice.
    static engine::Result<engine::KeyValueStore*> init(const std::filesystem::path& dataFolder);
    // After a failed init: the run goes on with a record kept in memory only.
    static void openInMemory();
    static void installForTests(std::unique_ptr<engine::KeyValueStore> store);
    static void resetForTests();
    [[nodiscard]] static bool isOpen();
    [[nodiscard]] static const std::optional<Notice>& notice();
    // The learner has been told.
    static void clearNotice();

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
    // Elements that are no records, or name no file, are passed over; a box outside 1 to 5 reads
    // as the nearest.
    static std::optional<std::vector<ReviewItem>> reviewItems();
    static engine::Status setReviewItems(const std::vector<ReviewItem>& items);

    // Progress helpers, by numeric value: "-1" counts as -1 and "80" as 80. A missing lesson or
    // chapter reads as -1.
    static int progressEntry(int lesson, int chapter);
    // Stores one entry (lesson and chapter from 0) by reading the list and writing it back. A
    // list that is absent, unreadable or short of lessons or chapters is first completed from
    // the defaults, never cut.
    static engine::Status setProgressEntry(int lesson, int chapter, int score);
    // A lesson is studied when none of its entries is -1.
    static bool isLessonStudied(int lesson);
    static int completedChapters(int lesson);

    // A first start (no readable game clear counts) writes its defaults in one transaction: the
    // progress, the empty reward and item lists, for whichever of them hold nothing (a key holding
    // a value of another type is left to its writer), and the ten zero clear counts, which also
    // mend unreadable ones. Returns whether it wrote; a failed write becomes the notice and the
    // next start tries again.
    static bool applyFirstStartDefaults();

private:
    friend class Update;
    static engine::KeyValueStore& store();

    static std::unique_ptr<engine::KeyValueStore> _store;
    static std::optional<Notice> _notice;
};

} // namespace app
