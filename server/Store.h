// Store: everything the server keeps (learners, their logs, boards, portal accounts, pictures),
// as one set of parameterised statements shared by the SQLite and PostgreSQL backends.
#pragma once

#include "server/Database.h"
#include "server/Fields.h"
#include "server/PictureStore.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct LearnerProfile {
    std::string uniqId;
    std::string uname;
    std::string ulang;
    std::string avatarCode;
    int unation = 0;
    std::int64_t gold = 0;
    std::int64_t gem = 0;
};

struct Registration {
    std::string userId;
    std::string uname;
    std::string ulang;
    int unation = 0;
    std::string avatarCode;
    std::string deviceId;
    std::string loginMode;
};

struct RegisterOutcome {
    std::string uniqId;
    bool existed = false;
};

struct RewardLogEntry {
    int typeNo = 0;
    std::string info;
    std::int64_t loggedAt = 0; // Unix seconds
};

struct ItemLogEntry {
    std::string type;
    int sub = 0;
};

struct PostRecord {
    std::int64_t itemNo = 0;
    std::int64_t rowNumber = 0; // 1 for the newest post of the listing
    std::string content;
    std::string uname;
    int unation = 0;
    std::string uniqId;
    std::int64_t writtenAt = 0; // Unix seconds
    std::int64_t replyCount = 0;
};

struct ReplyRecord {
    std::int64_t itemNo = 0;
    std::string reply;
    std::string uname;
    int unation = 0;
    std::string replyUniqId;
    std::int64_t repliedAt = 0; // Unix seconds
};

enum class ProfileField { Name, Nation, Language, Gold, Gem, AvatarCode };

enum class Found { Yes, No };

constexpr int LESSON_COUNT = 5;
constexpr int STAGE_COUNT = 10;
constexpr std::int64_t SEEDED_POST_NO = 109381;

class Store {
public:
    // Creates the tables when missing and seeds the message post once.
    [[nodiscard]] static Result<std::unique_ptr<Store>> open(std::unique_ptr<Database> database,
                                                             std::unique_ptr<PictureStore> pictures);
    // With PostgreSQL the pictures live in the database itself.
    [[nodiscard]] static Result<std::unique_ptr<Store>> open(std::unique_ptr<Database> database);

    [[nodiscard]] Result<std::optional<LearnerProfile>> learnerByAuthId(const std::string& userId);
    [[nodiscard]] Result<Found> learnerExists(const std::string& uniqId);
    // A second registration of the same sign-in id updates that account and keeps its id.
    [[nodiscard]] Result<RegisterOutcome> registerLearner(const Registration& registration);
    [[nodiscard]] Result<Found> setProfileField(const std::string& uniqId, ProfileField field,
                                                const SqlValue& value);
    [[nodiscard]] Result<Found> setProgress(const std::string& uniqId, int lesson, const std::string& scores);
    // "0" for a lesson with nothing stored.
    [[nodiscard]] Result<std::array<std::string, LESSON_COUNT>> progress(const std::string& uniqId);
    [[nodiscard]] Result<Found> setStageScore(const std::string& uniqId, int stage, std::int64_t score);
    [[nodiscard]] Result<std::array<std::int64_t, STAGE_COUNT>> stageScores(const std::string& uniqId);
    [[nodiscard]] Result<Found> addReward(const std::string& uniqId, int typeNo, const std::string& info);
    [[nodiscard]] Result<std::vector<RewardLogEntry>> rewards(const std::string& uniqId);
    [[nodiscard]] Result<Found> addItem(const std::string& uniqId, const std::string& type, int sub);
    [[nodiscard]] Result<std::vector<ItemLogEntry>> items(const std::string& uniqId);
    [[nodiscard]] Result<bool> isNameTaken(const std::string& uname);
    [[nodiscard]] Result<std::vector<LearnerProfile>> otherLearners(const std::string& uniqId, int limit);

    // nullopt when the author is unknown.
    [[nodiscard]] Result<std::optional<std::int64_t>> addPost(const std::string& uniqId, int category,
                                                              const std::string& content);
    // Newest first.
    [[nodiscard]] Result<std::vector<PostRecord>> posts(const BoardListing& listing, std::int64_t pageNo,
                                                        int perPage);
    // The post's reply count after adding; nullopt when the post or the author is unknown.
    [[nodiscard]] Result<std::optional<std::int64_t>> addReply(const std::string& uniqId, std::int64_t itemNo,
                                                               const std::string& reply);
    // Oldest first, as a conversation reads.
    [[nodiscard]] Result<std::vector<ReplyRecord>> replies(std::int64_t itemNo);

    [[nodiscard]] Status setPortalPasswordHash(const std::string& portalId, const std::string& hash);
    [[nodiscard]] Result<std::optional<std::string>> portalPasswordHash(const std::string& portalId);

    [[nodiscard]] Status savePicture(const std::string& uniqId, const std::string& png);
    [[nodiscard]] Result<std::optional<std::string>> picture(const std::string& uniqId);

private:
    Store(std::unique_ptr<Database> database, std::unique_ptr<PictureStore> pictures);
    Status createSchema();
    Status seedMessagePost();

    std::unique_ptr<Database> _database;
    std::unique_ptr<PictureStore> _pictures;
};

// 128 random bits as 32 lower-case hex digits.
[[nodiscard]] std::string newServerId();
// "YYYY-MM-DDTHH:MM:SS" in UTC.
[[nodiscard]] std::string formatUtc(std::int64_t unixSeconds);
[[nodiscard]] std::int64_t unixNow();

} // namespace server
