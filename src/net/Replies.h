// Replies: the server's replies as records, and the one place their bodies are read. A record that
// lacks a key the app needs is an Error naming the operation and the key; an element of a list
// that the app cannot use (a log entry of an unknown reward kind, a post without its number) is
// left out, so one bad row does not empty a whole board.
#pragma once

#include "engine/core/Result.h"
#include "protocol/Limits.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct RewardLogEntry {
    int typeNo = 0;       // 1 to protocol::REWARD_KIND_COUNT
    std::string info;     // as sent; a number arrives as its decimal text
    std::string loggedAt; // "YYYY-MM-DDTHH:MM:SS" (or with a space), read by DateUtils::dateToSecond
    friend bool operator==(const RewardLogEntry&, const RewardLogEntry&) = default;
};

struct ItemLogEntry {
    std::string type; // one of protocol::ITEM_TYPES
    int sub = 0;
    friend bool operator==(const ItemLogEntry&, const ItemLogEntry&) = default;
};

// An account the server knows (getUser).
struct UserRecord {
    std::string uname;
    int unation = 0;
    std::string ulang;
    int gold = 0;
    int gem = 0;
    std::string avtCode; // numbers joined by ","
    std::string uniqId;
    // Absent when the reply carries no such list; the save record's list then stays.
    std::optional<std::vector<RewardLogEntry>> reward;
    std::optional<std::vector<ItemLogEntry>> item;
};

// A registration the server accepted (registerUser): the learner's server id, and the logs of
// an account that existed before.
struct Registration {
    std::string uniqId;
    std::optional<std::vector<RewardLogEntry>> reward;
    std::optional<std::vector<ItemLogEntry>> item;
};

// getUserProgress: each lesson's chapter scores (-1 never practised, else 0 to 100), none where
// the server holds nothing for the lesson.
struct UserProgress {
    std::array<std::optional<std::vector<int>>, protocol::LESSON_COUNT> lessons;
};

// getUserGameData: each stage's clear count.
struct GameData {
    std::array<int, protocol::STAGE_COUNT> clearCounts{};
};

// One post of getBoardList.
struct Post {
    std::int64_t itemNo = 0; // the key of getReplyList
    std::string rnum;
    std::string content;
    std::string uname;
    int unation = 0; // 0 when unreadable: the post shows without a flag
    std::string uniqId;
    std::string writtenAt; // the server's date-time text
    int replyCount = 0;
};

// One reply of getReplyList.
struct Reply {
    std::int64_t itemNo = 0; // the post
    std::string reply;
    std::string uname;
    int unation = 0;
    std::string replyUniqId;
    std::string repliedAt;
};

// One learner of loadOtherUser.
struct OtherUser {
    std::string uniqId;
    std::string uname;
    int unation = 0;
    std::string avtCode;
};

// addReply: the post's reply count with the new reply.
struct ReplyCount {
    int count = 0;
};

// checkUname.
struct NameCheck {
    bool available = false;
};

// The portal's answer: resultCode 0 (number or text) accepts the login; any other answer refuses.
struct PortalLogin {
    bool accepted = false;
};

class Replies {
public:
    Replies() = delete;

    // None: the server knows no account for the id (an empty or missing uname).
    [[nodiscard]] static engine::Result<std::optional<UserRecord>> user(std::string_view body);
    [[nodiscard]] static engine::Result<Registration> registration(std::string_view body);
    [[nodiscard]] static engine::Result<UserProgress> progress(std::string_view body);
    [[nodiscard]] static engine::Result<GameData> gameData(std::string_view body);
    [[nodiscard]] static engine::Result<std::vector<RewardLogEntry>> rewardLog(std::string_view body);
    [[nodiscard]] static engine::Result<std::vector<ItemLogEntry>> itemLog(std::string_view body);
    [[nodiscard]] static engine::Result<std::vector<OtherUser>> otherUsers(std::string_view body);
    [[nodiscard]] static engine::Result<std::vector<Post>> posts(std::string_view body);
    [[nodiscard]] static engine::Result<std::vector<Reply>> replies(std::string_view body);
    [[nodiscard]] static engine::Result<ReplyCount> replyCount(std::string_view body);
    [[nodiscard]] static engine::Result<NameCheck> nameCheck(std::string_view body);
    [[nodiscard]] static engine::Result<PortalLogin> portalLogin(std::string_view body);
};

} // namespace app
