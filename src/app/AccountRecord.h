// AccountRecord: what a finished sign-in writes into the save record (the account, and for an
// account the server knew, its balances and logs), and the study progress and game results the
// server sends after it.
#pragma once

#include "engine/core/Result.h"
#include "src/net/Replies.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One finished sign-in.
struct SignedInAccount {
    int signInState = 0; // 1 to 4
    std::string uniqId;  // the server's id, "localuser" for the offline account
    std::string username;
    int nationIndex = -1;
    std::string language;
    std::vector<int> avatarTypes;
    // The picture drawn from a restored avatar; none keeps the stored one.
    std::optional<std::vector<std::uint8_t>> picProfile;
    // A restored account's balances; none keeps the stored ones.
    std::optional<int> gold;
    std::optional<int> gemStone;
    // The server's logs; none keeps the stored lists.
    std::optional<std::vector<RewardLogEntry>> reward;
    std::optional<std::vector<ItemLogEntry>> item;
};

class AccountRecord {
public:
    AccountRecord() = delete;

    // Stores the account in one transaction: all of it, or nothing.
    [[nodiscard]] static engine::Status store(const SignedInAccount& account);
    // Each lesson the server holds replaces the stored one, its scores kept as the decimal texts
    // the server sent; the others keep the device's progress.
    [[nodiscard]] static engine::Status applyProgress(const UserProgress& progress);
    // Each stage with a count above 0 replaces the stored count.
    [[nodiscard]] static engine::Status applyGameData(const GameData& data);
};

} // namespace app
