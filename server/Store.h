// Store: everything the server keeps (learners, their logs, boards, portal accounts, pictures),
// as one set of parameterised statements shared by the SQLite and PostgreSQL backends.
#pragma once

#include "server/Clock.h"
#include "server/Database.h"
#include "server/Fields.h"
#include "server/PictureStore.h"

#include <array>
#include <atomic>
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

enum class Registered { New, Again, OtherLoginMode };

struct RegisterOutcome {
    std::string uniqId; // empty for OtherLoginMode
    Registered how = Registered::New;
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

// How many posts a listing holds, and a number that changes with every write to it: a page
// read at one version stays right until the version moves.
struct ListingState {
    std::int64_t postCount = 0;
    std::uint64_t version = 0;
};

enum class ProfileField { Name, Nation, Language, Gold, Gem, AvatarCode };

enum class Found { Yes, No };

constexpr std::int64_t SEEDED_POST_NO = protocol::MESSAGE_POST_NO;
// Rewards of the kinds granted any number of times are returned for this long; the app keeps
// seven days of them (a day more covers every time zone).
constexpr std::int64_t RECENT_REWARD_SECONDS = 8 * 86400;
// At most this many of those recent rewards, the newest.
constexpr int MAX_RECENT_REWARDS = 1000;

class Store {
public:
    // Creates or upgrades the tables and seeds the message post once.
    [[nodiscard]] static Result<std::unique_ptr<Store>>
    open(std::unique_ptr<Database> database, std::unique_ptr<PictureStore> pictures, const Clock& clock);
    // With PostgreSQL the pictures live in the database itself.
    [[nodiscard]] static Result<std::unique_ptr<Store>> open(std::unique_ptr<Database> database,
                                                             const Clock& clock);

    [[nodiscard]] bool isAvailable() const { return _database->isAvailable(); }

    [[nodiscard]] Result<std::optional<LearnerProfile>> learnerByAuthId(const std::string& userId);
    [[nodiscard]] Result<Found> learnerExists(const std::string& uniqId);
    // A second registration of the same sign-in id updates that account and keeps its id, unless
    // it comes through another sign-in provider.
    [[nodiscard]] Result<RegisterOutcome> registerLearner(const Registration& registration);
    [[nodiscard]] Result<Found> setProfileField(const std::string& uniqId, ProfileField field,
                                                const SqlValue& value);
    [[nodiscard]] Result<Found> setProgress(const std::string& uniqId, int lesson, const std::string& scores);
    // "0" for a lesson with nothing stored.
    [[nodiscard]] Result<std::array<std::string, LESSON_COUNT>> progress(const std::string& uniqId);
    [[nodiscard]] Result<Found> setStageScore(const std::string& uniqId, int stage, std::int64_t score);
    [[nodiscard]] Result<std::array<std::int64_t, STAGE_COUNT>> stageScores(const std::string& uniqId);
    [[nodiscard]] Result<Found> addReward(const std::string& uniqId, int typeNo, const std::string& info);
    // What the app can use, in the order granted: the first reward of each kind and info among the
    // kinds granted once, and the recent rewards of the other kinds.
    [[nodiscard]] Result<std::vector<RewardLogEntry>> rewards(const std::string& uniqId);
    [[nodiscard]] Result<Found> addItem(const std::string& uniqId, const std::string& type, int sub);
    // Each item once, in the order first granted.
    [[nodiscard]] Result<std::vector<ItemLogEntry>> items(const std::string& uniqId);
    [[nodiscard]] Result<bool> isNameTaken(const std::string& uname);
    [[nodiscard]] Result<std::vector<LearnerProfile>> otherLearners(const std::string& uniqId, int limit);

    // nullopt when the author is unknown.
    [[nodiscard]] Result<std::optional<std::int64_t>> addPost(const std::string& uniqId, int category,
                                                              const std::string& content);
    // Whether other server processes may write to the same database (PostgreSQL).
    [[nodiscard]] bool sharedByOtherServers() const;
    // The listing's version as this process knows it without asking the database; nullopt when
    // other processes may write.
    [[nodiscard]] std::optional<std::uint64_t> knownVersion(const BoardListing& listing) const;
    [[nodiscard]] Result<ListingState> listingState(const BoardListing& listing);
    // Several listings' states in one read, in the order asked (the same listing may come twice).
    [[nodiscard]] Result<std::vector<ListingState>> listingStates(const std::vector<BoardListing>& listings);
    // One page, newest first, found by the posts' positions in the listing (no OFFSET scan).
    [[nodiscard]] Result<std::vector<PostRecord>>
    posts(const BoardListing& listing, const ListingState& state, std::int64_t pageNo, int perPage);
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
    Store(std::unique_ptr<Database> database, std::unique_ptr<PictureStore> pictures, const Clock& clock);
    Status createSchema();
    Status seedMessagePost();
    void bumpKnownVersions(int category);

    std::unique_ptr<Database> _database;
    std::unique_ptr<PictureStore> _pictures;
    const Clock& _clock;
    // Versions kept in memory when this process is the only writer (SQLite): every board, the
    // question boards, and each board by category.
    std::atomic<std::uint64_t> _everyVersion = 0;
    std::atomic<std::uint64_t> _questionVersion = 0;
    std::array<std::atomic<std::uint64_t>, MAX_CATEGORY + 1> _boardVersions{};
};

// 128 random bits as 32 lower-case hex digits.
[[nodiscard]] std::string newServerId();
// "YYYY-MM-DDTHH:MM:SS" in UTC.
[[nodiscard]] std::string formatUtc(std::int64_t unixSeconds);
// The key of a listing in the board_counts table: "all", "question" or "board:N".
[[nodiscard]] std::string listingKey(const BoardListing& listing);

} // namespace server
