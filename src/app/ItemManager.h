// ItemManager: the decoration catalogue (five kinds, one status table each) and the item records
// of the save record that say what the learner owns.
#pragma once

#include "engine/core/Result.h"
#include "src/app/LocalSaveData.h"
#include "src/net/Replies.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class ItemManager {
public:
    // Item statuses.
    static constexpr int LOCKED = -1; // obtained only by a condition
    static constexpr int FOR_SALE = 0;
    static constexpr int OWNED = 1;
    static constexpr int WORN = 2;

    // The kinds in the order of the avatar code's fields 8-12 and of the decoration tabs.
    static const std::array<std::string, 5>& decoTypes();
    static constexpr int FIRST_DECO_FIELD = 8; // avatar code index of decoTypes()[0]
    // The kinds' picture prefixes, in decoTypes() order ("btn_head", ..., "btn_bg").
    static const std::array<std::string, 5>& picturePrefixes();
    // The picture that stands for item `sub` of a kind everywhere (decoration screen, toasts,
    // item box, reward history): "btn_deco/" + prefix + "_" + sub; empty for an unknown kind.
    [[nodiscard]] static std::string itemPicture(std::string_view type, int sub);

    // Shared by the whole process; start at their catalogue values.
    static std::vector<int> headStatus;
    static std::vector<int> faceStatus;
    static std::vector<int> breastStatus;
    static std::vector<int> backStatus;
    static std::vector<int> bgStatus;

    // The status table of a kind, or null for an unknown kind.
    static std::vector<int>* statusOf(std::string_view type);

    // Raises every owned item to 1, or 2 when `avatarCode` wears it (its fields 8-12). Nothing is
    // ever lowered.
    void init(const std::vector<int>& avatarCode);

    // Why an item confirmed by the server was not recorded.
    enum class Failure { Connection, Storage };
    // What a bought item costs; taken in the same write that records it, never below zero.
    struct Price {
        int gold = 0;
        int gems = 0;
    };

    // Records an item. Without onComplete it is saved at once and then sent to the server
    // without waiting; a failed write records and sends nothing and gives the error. With
    // onComplete it is saved only when the server answers, then onComplete runs; a failed
    // exchange or a failed write runs onFail and records nothing. Duplicates are the caller's to
    // avoid.
    engine::Status addItem(const std::string& type, int sub, std::function<void()> onComplete = nullptr,
                           std::function<void(Failure)> onFail = nullptr);
    // Records an item once the server confirms it, taking its price in the same write; the
    // answer is applied whenever it comes, even after the caller has gone.
    static void buyItem(const std::string& type, int sub, Price price, std::function<void()> onComplete,
                        std::function<void(Failure)> onFail);

    // The record of an item added to `update`, for an event that stores more with it (a reward,
    // a price); report() it once the update is committed.
    static ItemRecord addItemTo(LocalSaveData::Update& update, const std::string& type, int sub);
    // Tells the server of an item that is stored, without waiting.
    static void report(const ItemRecord& item);

    [[nodiscard]] bool hasItem(std::string_view type, int sub) const;

    // The item records rebuilt from the server's item log, in the log's order.
    static std::vector<ItemRecord> recordsFromLog(const std::vector<ItemLogEntry>& log);
    // Replaces the save record's items with the server's item log, in the log's order.
    static engine::Status restoreFromLog(const std::vector<ItemLogEntry>& log);

    static void resetForTests();

private:
    static engine::Status appendRecord(const std::string& type, int sub);
    // Nothing when the item and its price were stored.
    static std::optional<Failure> storePurchase(const std::string& type, int sub, Price price);
};

} // namespace app
