/*
 * Checks how decorations become owned and how that shows in the static status tables. The saved
 * item list is the record of ownership, and init combines it with the catalogue values and the
 * worn code into -1 locked, 0 for sale, 1 owned or 2 worn. Items enter the list through an
 * immediate add, an add or purchase that waits for the server, or a restore from the server's log.
 * In the scripted tests a reply takes effect when the task queue is drained, so each step can be
 * checked before and after the answer.
 */
#include "src/app/ItemManager.h"

#include "EconomyFixture.h"

#include <nlohmann/json.hpp>

using app::ItemManager;
using app::ItemRecord;
using app::LocalSaveData;
using economy_testing::EconomyFixture;
using economy_testing::Server;

namespace {

// Adds an ItemManager to the shared world. The base SetUp installs the save record and the
// services but leaves the item tables alone, so they are reset here.
struct ItemTest : EconomyFixture {
    ItemManager items;

    void SetUp() override {
        EconomyFixture::SetUp();
        ItemManager::resetForTests();
    }
    static std::vector<ItemRecord> records() {
        // A list that cannot be read counts as empty, so a comparison fails with a visible
        // difference instead of an exception.
        return LocalSaveData::itemStatus().value_or(std::vector<ItemRecord>{});
    }
    // A code wearing the given decorations (head, face, chest, back, background).
    static std::vector<int> wearing(int head, int face, int breast, int back, int bg) {
        // The eight leading zeros put the decorations at indexes 8 to 12, where init looks for
        // them.
        return {0, 0, 0, 0, 0, 0, 0, 0, head, face, breast, back, bg};
    }
};

} // namespace

TEST_F(ItemTest, CatalogueValuesBeforeAnythingIsOwned) {
    EXPECT_EQ(ItemManager::decoTypes(),
              (std::array<std::string, 5>{"decoHead", "decoFace", "decoBreast", "decoBack", "decoBg"}));
    // Returns the indexes of the locked items, and on the way checks that no entry is already
    // owned or worn.
    auto lockedAt = [](const std::vector<int>& table) {
        std::vector<int> locked;
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_TRUE(table[i] == ItemManager::LOCKED || table[i] == ItemManager::FOR_SALE) << i;
            if (table[i] == ItemManager::LOCKED)
                locked.push_back(static_cast<int>(i));
        }
        return locked;
    };
    items.init(wearing(-1, -1, -1, -1, -1));
    EXPECT_EQ(lockedAt(ItemManager::headStatus), (std::vector<int>{11, 12, 14}));
    EXPECT_EQ(lockedAt(ItemManager::faceStatus), std::vector<int>{});
    EXPECT_EQ(lockedAt(ItemManager::breastStatus), (std::vector<int>{5, 16}));
    EXPECT_EQ(lockedAt(ItemManager::backStatus), std::vector<int>{});
    // All ten backgrounds start locked, so none of them is for sale.
    EXPECT_EQ(lockedAt(ItemManager::bgStatus).size(), 10u);
    EXPECT_EQ(ItemManager::headStatus.size(), 20u);
    EXPECT_EQ(ItemManager::backStatus.size(), 10u);
}

TEST_F(ItemTest, InitMarksOwnedAndWornItems) {
    struct Case {
        const char* name;
        std::vector<ItemRecord> owned;
        std::vector<int> code;
        std::vector<int>* table;
        int item;
        int want;
    };
    // Each row names one table entry to look at after init. Worn needs both the ownership record
    // and the matching field of the code: back item 2 is worn in one row but not owned, and stays
    // at 0.
    const std::vector<Case> cases{
        {"owned chest 0, worn",
         {{"decoBreast", 0}},
         wearing(-1, -1, 0, -1, -1),
         &ItemManager::breastStatus,
         0,
         2},
        {"owned chest 0, nothing on the chest",
         {{"decoBreast", 0}},
         wearing(-1, -1, -1, -1, -1),
         &ItemManager::breastStatus,
         0,
         1},
        {"locked head 14 once obtained",
         {{"decoHead", 14}},
         wearing(-1, -1, -1, -1, -1),
         &ItemManager::headStatus,
         14,
         1},
        {"a background is worn through field 12",
         {{"decoBg", 3}},
         wearing(-1, -1, -1, -1, 3),
         &ItemManager::bgStatus,
         3,
         2},
        {"wearing face 2 says nothing of face 3",
         {{"decoFace", 3}},
         wearing(-1, 2, -1, -1, -1),
         &ItemManager::faceStatus,
         3,
         1},
        {"an item not owned keeps its catalogue value",
         {{"decoBack", 1}},
         wearing(-1, -1, -1, 2, -1),
         &ItemManager::backStatus,
         2,
         0},
        {"a short code wears nothing",
         {{"decoBack", 1}},
         {0, 0, 0, 0, 0, 0, 0, 0},
         &ItemManager::backStatus,
         1,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed between rows, since a later init does not take ownership back: chest 0 owned in
        // the first row would otherwise carry over to the following ones.
        ItemManager::resetForTests();
        (void)LocalSaveData::setItemStatus(c.owned);
        items.init(c.code);
        EXPECT_EQ((*c.table)[static_cast<std::size_t>(c.item)], c.want);
    }
}

TEST_F(ItemTest, InitNeverLowersAStatus) {
    (void)LocalSaveData::setItemStatus({{"decoHead", 3}, {"decoHead", 99}, {"decoCape", 1}});
    // The list also holds head 99, beyond the table's 20 entries, and the unknown kind decoCape;
    // init has to pass over both without touching other entries.
    items.init(wearing(3, -1, -1, -1, -1));
    items.init(wearing(-1, -1, -1, -1, -1));
    // Taking the item off brings it from worn (2) back to owned (1), not to its catalogue value.
    EXPECT_EQ(ItemManager::headStatus[3], 1);
    (void)LocalSaveData::setItemStatus({});
    items.init(wearing(-1, -1, -1, -1, -1));
    EXPECT_EQ(ItemManager::headStatus[3], 1) << "owned stays owned for the process";
}

TEST_F(ItemTest, UnconfirmedAddRecordsAtOnceAndTellsTheServer) {
    // Without callbacks the add does not wait: the item is in the saved list when the call
    // returns, although no reply has been given.
    ASSERT_TRUE(items.addItem("decoBreast", 0).ok());
    ASSERT_TRUE(items.addItem("decoBreast", 0).ok());
    EXPECT_EQ(records(), (std::vector<ItemRecord>{{"decoBreast", 0}, {"decoBreast", 0}}))
        << "no duplicate check";
    EXPECT_TRUE(items.hasItem("decoBreast", 0));
    EXPECT_FALSE(items.hasItem("decoHead", 0));
    // Both adds are reported, the repeated one too, so the server's log matches the local list
    // entry for entry.
    ASSERT_EQ(scripted.history().size(), 2u);
    const auto& body = scripted.history()[0].request.body;
    EXPECT_NE(scripted.history()[0].request.url.find("/M1/addUserItemLog"), std::string::npos);
    EXPECT_NE(body.find("type=decoBreast"), std::string::npos) << body;
    EXPECT_NE(body.find("sub=0"), std::string::npos) << body;
}

TEST_F(ItemTest, ConfirmedAddWaitsForTheServer) {
    bool completed = false;
    bool ownedInCallback = false;
    (void)items.addItem(
        "decoFace", 4, [&] { completed = true, ownedInCallback = items.hasItem("decoFace", 4); },
        [](ItemManager::Failure) { FAIL() << "no failure expected"; });
    // With callbacks the record waits for the reply, so the request alone must not make the item
    // owned.
    EXPECT_FALSE(items.hasItem("decoFace", 4));
    ASSERT_TRUE(scripted.lastPending());
    // The answer is only queued here; the callback runs in the drain on the next line.
    scripted.answerText(scripted.lastPending()->id, "{}");
    tasks.drain();
    EXPECT_TRUE(completed);
    // The item is stored before the callback runs, so a caller may read the new state from inside
    // it.
    EXPECT_TRUE(ownedInCallback);
}

TEST_F(ItemTest, APurchaseTakesItsPriceInTheWriteThatRecordsIt) {
    (void)LocalSaveData::setGold(250);
    (void)LocalSaveData::setGemStone(500);
    // Counted after the balances are set, so that their own writes stay out of the comparison.
    const int writesBefore = disk->writeCount();
    bool completed = false;
    ItemManager::buyItem(
        "decoBack", 3, {.gold = 200, .gems = 500}, [&] { completed = true; },
        [](ItemManager::Failure) { FAIL() << "no failure expected"; });
    EXPECT_EQ(LocalSaveData::gold(), 250) << "nothing is taken before the server answers";
    ASSERT_TRUE(scripted.lastPending());
    scripted.answerText(scripted.lastPending()->id, "{}");
    tasks.drain();
    EXPECT_TRUE(completed);
    EXPECT_EQ(records(), (std::vector<ItemRecord>{{"decoBack", 3}}));
    // 250 less the price of 200. The gems go from 500 to 0, which shows that a price equal to the
    // whole balance can be paid.
    EXPECT_EQ(LocalSaveData::gold(), 50);
    EXPECT_EQ(LocalSaveData::gemStone(), 0);
    // A single write means that no interruption can leave the item stored without its price taken,
    // or the price taken without the item.
    EXPECT_EQ(disk->writeCount(), writesBefore + 1) << "item and price stored together";
}

TEST_F(ItemTest, APurchaseThatCannotBeStoredTakesNothing) {
    (void)LocalSaveData::setGold(200);
    std::optional<ItemManager::Failure> failed;
    ItemManager::buyItem(
        "decoFace", 7, {.gold = 200}, [] { FAIL() << "nothing was stored"; },
        [&](ItemManager::Failure failure) { failed = failure; });
    // Set after the purchase is sent and before its answer, so the failure hits the write that
    // would record the item and the price.
    disk->setWriteFailure("disk full");
    scripted.answerText(scripted.lastPending()->id, "{}");
    tasks.drain();
    disk->setWriteFailure(std::nullopt);
    EXPECT_EQ(failed, ItemManager::Failure::Storage);
    // The failed write must leave the old balance readable as well as the item list empty; a
    // partly applied purchase would show here.
    EXPECT_EQ(LocalSaveData::gold(), 200);
    EXPECT_TRUE(records().empty());
}

TEST_F(ItemTest, PurchasesAnsweredTogetherNeverLeaveANegativeBalance) {
    (void)LocalSaveData::setGold(300);
    // Both purchases are sent while the balance is 300, enough for either one but not for both.
    // The null callbacks also show that a caller may pass none.
    ItemManager::buyItem("decoHead", 1, {.gold = 200}, nullptr, nullptr);
    ItemManager::buyItem("decoHead", 2, {.gold = 200}, nullptr, nullptr);
    for (const auto& sent : scripted.pending())
        scripted.answerText(sent.id, "{}");
    tasks.drain();
    // The first answer leaves 100 and the second would lead to -100, so the balance stops at 0.
    // Both items are still recorded, since the server has accepted both.
    EXPECT_EQ(LocalSaveData::gold(), 0);
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(ItemTest, WithTheServerUnreachable) {
    // Rebuilds the world with the real HTTP client on a closed port. This also installs a new,
    // empty save record, so it has to come before the adds.
    start(Server::Unreachable);
    // Success here speaks of the local record only; the request to the server fails later without
    // undoing it.
    ASSERT_TRUE(items.addItem("decoHead", 2).ok());
    EXPECT_EQ(records(), (std::vector<ItemRecord>{{"decoHead", 2}}));

    bool failed = false;
    bool completed = false;
    (void)items.addItem(
        "decoHead", 5, [&] { completed = true; },
        [&](ItemManager::Failure failure) { failed = failure == ItemManager::Failure::Connection; });
    pumpUntil([&] { return failed; });
    // Waits for the first add's request too. Otherwise the list could be checked before that
    // failure had arrived, and a late removal would go unseen.
    pumpUntil([&] { return curl->pendingCount() == 0; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(records(), (std::vector<ItemRecord>{{"decoHead", 2}})) << "the unconfirmed record stays";
}

TEST_F(ItemTest, RestoreReplacesTheListWithTheServersLog) {
    (void)LocalSaveData::setItemStatus({{"decoBack", 9}});
    // The sub may be a number or digits in a string. An entry without a type and one whose sub is
    // not a number are dropped without failing the rest.
    auto log = app::Replies::itemLog(
        R"([{"type": "decoBreast", "sub": 0}, {"type": "decoHead", "sub": "14"}, {"sub": 3}, {"type": "decoBg", "sub": "x"}])");
    ASSERT_TRUE(log) << log.error().message;
    ASSERT_TRUE(ItemManager::restoreFromLog(*log).ok());
    // The back item 9 stored earlier is gone: the log replaces the local list and is not merged
    // into it.
    EXPECT_EQ(records(), (std::vector<ItemRecord>{{"decoBreast", 0}, {"decoHead", 14}}));
}
