// What a finished sign-in writes: the whole account in one transaction or nothing, the server's
// logs turned into the record's lists, and the progress and game results that follow.
#include "src/app/AccountRecord.h"

#include "engine/platform/MemoryKeyValueStore.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"
#include "src/utils/DateUtils.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Gives each test an in-memory store that already holds the first start's defaults, so what a test
// reads back is either a default or something it wrote.
struct AccountRecordTest : ::testing::Test {
    void SetUp() override {
        auto memory = std::make_unique<engine::MemoryKeyValueStore>();
        // The pointer is taken before the store is moved away. LocalSaveData owns the store from
        // then on, so the pointer is good only until TearDown.
        store = memory.get();
        LocalSaveData::installForTests(std::move(memory));
        ASSERT_TRUE(LocalSaveData::applyFirstStartDefaults());
    }
    void TearDown() override { LocalSaveData::resetForTests(); }

    // An account with its optional parts filled in: picture, balances and both logs. A reward
    // entry holds an index into RewardManager::DATA, a text and a time as text.
    static SignedInAccount restored() {
        SignedInAccount account;
        account.signInState = 1;
        account.uniqId = "0123456789abcdef0123456789abcdef";
        account.username = "Minsu";
        account.nationIndex = 162;
        account.language = "en";
        account.avatarTypes = {0, 1, 2, 3, 1, 4, 0, 2, -1, -1, 0, -1, -1};
        account.picProfile = std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'};
        account.gold = 750;
        account.gemStone = 12;
        account.reward =
            std::vector<RewardLogEntry>{{13, "", "2025-12-24 09:30:00"}, {14, "2", "2025-12-25 10:00:00"}};
        account.item = std::vector<ItemLogEntry>{{"decoBreast", 0}, {"decoHead", 14}};
        return account;
    }

    engine::MemoryKeyValueStore* store = nullptr;
};

TEST_F(AccountRecordTest, ARestoredAccountIsStoredWholeInOneWrite) {
    // Counted from here because the defaults in SetUp have written already. A rise of exactly one
    // shows that the whole account went in together.
    const int writes = store->writeCount();
    ASSERT_TRUE(AccountRecord::store(restored()));
    EXPECT_EQ(store->writeCount(), writes + 1);
    EXPECT_EQ(LocalSaveData::signInState(), 1);
    EXPECT_EQ(LocalSaveData::uniqId(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(LocalSaveData::username(), "Minsu");
    EXPECT_EQ(LocalSaveData::nationIndex(), 162);
    EXPECT_EQ(LocalSaveData::language(), "en");
    EXPECT_EQ(LocalSaveData::avatarTypes(), restored().avatarTypes);
    EXPECT_EQ(LocalSaveData::picProfile(), restored().picProfile);
    EXPECT_EQ(LocalSaveData::gold(), 750);
    EXPECT_EQ(LocalSaveData::gemStone(), 12);
    // The log carries only the index; type and sub come from that row of the table, and the time
    // text becomes seconds. Changing rows 13 or 14 changes the expected records along with the
    // stored ones.
    const auto& kinds = RewardManager::DATA();
    EXPECT_EQ(LocalSaveData::rewardStatus(),
              (std::vector<RewardRecord>{
                  {13, kinds[13].type, kinds[13].sub, "", DateUtils::dateToSecond("2025-12-24 09:30:00")},
                  {14, kinds[14].type, kinds[14].sub, "2", DateUtils::dateToSecond("2025-12-25 10:00:00")}}));
    EXPECT_EQ(LocalSaveData::itemStatus(), (std::vector<ItemRecord>{{"decoBreast", 0}, {"decoHead", 14}}));
}

TEST_F(AccountRecordTest, ANewAccountKeepsTheBalancesAndListsOfTheDevice) {
    ASSERT_TRUE(LocalSaveData::setGold(40));
    ASSERT_TRUE(LocalSaveData::setItemStatus({{"decoBack", 1}}));
    // Gold, gems, picture and both logs stay unset here. An unset part means "leave the device's
    // value", which is different from a zero or an empty list.
    SignedInAccount offline;
    offline.signInState = 4;
    offline.uniqId = "localuser";
    offline.username = "하늘";
    offline.nationIndex = 36;
    offline.language = "ko";
    offline.avatarTypes = restored().avatarTypes;
    ASSERT_TRUE(AccountRecord::store(offline));
    EXPECT_EQ(LocalSaveData::gold(), 40);
    EXPECT_EQ(LocalSaveData::itemStatus(), (std::vector<ItemRecord>{{"decoBack", 1}}));
    // Still the empty list of the first start, since the account brought no reward log.
    EXPECT_EQ(LocalSaveData::rewardStatus(), std::vector<RewardRecord>{});
    EXPECT_FALSE(LocalSaveData::picProfile());
    EXPECT_EQ(LocalSaveData::uniqId(), "localuser");
}

TEST_F(AccountRecordTest, AWriteThatFailsLeavesTheDeviceAsItWas) {
    // The failure is lifted again before the checks, which then read what the first start left:
    // state 0, no id, no name, no gold. One field of the account among them would mean a partial
    // write.
    store->setWriteFailure("disk full");
    EXPECT_FALSE(AccountRecord::store(restored()));
    store->setWriteFailure(std::nullopt);
    EXPECT_EQ(LocalSaveData::signInState(), 0);
    EXPECT_FALSE(LocalSaveData::uniqId());
    EXPECT_FALSE(LocalSaveData::username());
    EXPECT_EQ(LocalSaveData::gold(), 0);
    EXPECT_EQ(LocalSaveData::itemStatus(), std::vector<ItemRecord>{});
}

TEST_F(AccountRecordTest, OnlyTheLessonsAndStagesTheServerHoldsReplaceTheDevices) {
    ASSERT_TRUE(LocalSaveData::setProgressEntry(0, 0, 50));
    ASSERT_TRUE(LocalSaveData::setGameClearCount({0, 2, 0, 0, 0, 0, 0, 0, 0, 1}));
    UserProgress progress;
    // Only lesson 1 is filled; the other lessons stay unset, so the 50 stored for lesson 0 must
    // survive.
    progress.lessons[1] = std::vector<int>{80, -1, 100, -1, -1, -1, -1};
    ASSERT_TRUE(AccountRecord::applyProgress(progress));
    EXPECT_EQ(LocalSaveData::progressEntry(0, 0), 50) << "a lesson the server holds nothing for stays";
    const auto lessons = LocalSaveData::progressStudy();
    ASSERT_TRUE(lessons);
    EXPECT_EQ((*lessons)[1], (ProgressLesson{"80", "-1", "100", "-1", "-1", "-1", "-1"}))
        << "kept as the decimal texts the server sent";
    // The entries 80 and 100 count as completed and the five at -1 don't, which is also why the
    // lesson as a whole isn't studied yet.
    EXPECT_EQ(LocalSaveData::completedChapters(1), 2);
    EXPECT_FALSE(LocalSaveData::isLessonStudied(1));

    GameData game;
    game.clearCounts = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(AccountRecord::applyGameData(game));
    // The server's 3 replaces the first stage's 0. Where the server has 0 the device's count
    // stays, here the 2 in the second place and the 1 in the last.
    EXPECT_EQ(LocalSaveData::gameClearCount(), (std::vector<int>{3, 2, 0, 0, 0, 0, 0, 0, 0, 1}));

    const int writes = store->writeCount();
    // Having nothing to store is a success, not a failure, and must not cost a write.
    ASSERT_TRUE(AccountRecord::applyProgress(UserProgress{}));
    ASSERT_TRUE(AccountRecord::applyGameData(GameData{}));
    EXPECT_EQ(store->writeCount(), writes) << "nothing the server holds: nothing written";
}

} // namespace
} // namespace app
