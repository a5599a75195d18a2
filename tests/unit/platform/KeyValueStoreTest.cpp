#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/platform/ValueCodec.h"
#include "tests/unit/platform/StoreTesting.h"
#include "tests/unit/platform/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <random>
#include <sys/resource.h>

#include <gtest/gtest.h>

using engine::Bytes;
using engine::SqliteKeyValueStore;
using engine::Value;
using engine::ValueList;
using engine::ValueRecord;
using engine::WriteBatch;
using engine::testing::openStore;
using engine::testing::sampleValues;
using engine::testing::TempFolder;

TEST(Value, NumberReadsIntegersRealsAndDecimalTexts) {
    struct Case {
        Value value;
        double want;
    };
    const Case cases[] = {
        {Value(80), 80},    {Value("80"), 80},       {Value("-1"), -1}, {Value(" 7 "), 7},
        {Value(2.5), 2.5},  {Value("12abc"), -9},    {Value(""), -9},   {Value(), -9},
        {Value("abc"), -9}, {Value(Bytes{'1'}), -9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.number(-9), c.want);
}

// Stored bytes may be damaged on disk: the decoder must refuse, never read past the end.
TEST(ValueCodec, DamagedBytesAreRefusedWithoutReadingPastThem) {
    ValueRecord all;
    for (const auto& [key, value] : sampleValues())
        all.insert_or_assign(key, value);
    std::string encoded = engine::encodeValue(Value(all));
    auto asBytes = [](const std::string& s) {
        return std::vector<std::uint8_t>(s.begin(), s.end());
    };
    ASSERT_EQ(engine::decodeValue(asBytes(encoded)), Value(all));
    for (std::size_t cut = 0; cut < encoded.size(); ++cut)
        ASSERT_FALSE(engine::decodeValue(asBytes(encoded.substr(0, cut)))) << "cut at " << cut;
    EXPECT_FALSE(engine::decodeValue(asBytes(encoded + '\0'))) << "trailing bytes";

    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::string damaged = encoded;
        damaged[random() % damaged.size()] = static_cast<char>(random());
        (void)engine::decodeValue(asBytes(damaged)); // any answer but a crash
    }

    // A list nested deeper than the limit, as a damaged file might claim: refused, no stack overflow.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += std::string{static_cast<char>(engine::ValueKind::List), 1, 0, 0, 0};
    deep.push_back(static_cast<char>(engine::ValueKind::Null));
    EXPECT_FALSE(engine::decodeValue(asBytes(deep)));
}

// A damaged count at every level of a nested list claims as many items as bytes remain. Room is
// taken only for items actually read, so the decoder refuses such bytes within a memory cap far
// below what the claims add up to (64 levels x 8 MB of items of tens of bytes each).
TEST(ValueCodec, DamagedCountsTakeNoMemoryForTheirClaims) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap allows";
#else
    constexpr std::size_t PADDING_BYTES = 8u << 20;
    constexpr int LEVELS = engine::MAX_VALUE_DEPTH;
    std::vector<std::uint8_t> bytes;
    const std::size_t total = LEVELS * 5 + PADDING_BYTES;
    for (int level = 0; level < LEVELS; ++level) {
        bytes.push_back(static_cast<std::uint8_t>(engine::ValueKind::List));
        const auto claimed = static_cast<std::uint32_t>(total - bytes.size() - 4);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(claimed >> (8 * i)));
    }
    bytes.resize(total, 0xFF); // not a kind tag: the innermost list's first item is refused
    EXPECT_EXIT(
        {
            rlimit cap{};
            getrlimit(RLIMIT_AS, &cap);
            cap.rlim_cur = 2048u << 20;
            setrlimit(RLIMIT_AS, &cap);
            std::_Exit(engine::decodeValue(bytes) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

namespace {

// The real store on a fresh file and the test double, for promises both keep.
struct BothBackends : ::testing::Test {
    TempFolder folder;
    std::unique_ptr<SqliteKeyValueStore> sqlite = openStore(folder.path());
    engine::MemoryKeyValueStore memory;

    void SetUp() override { ASSERT_TRUE(sqlite); }
    [[nodiscard]] std::vector<engine::KeyValueStore*> stores() { return {sqlite.get(), &memory}; }
};

} // namespace

TEST_F(BothBackends, EveryKindIsKeptAndNullRemoves) {
    for (engine::KeyValueStore* store : stores()) {
        EXPECT_TRUE(store->get("gold").isNull()) << "a key never written reads as null";
        for (const auto& [key, value] : sampleValues()) {
            ASSERT_TRUE(store->set(key, value).ok()) << key;
            EXPECT_EQ(store->get(key), value) << key;
        }
        ASSERT_TRUE(store->set("gold", 5).ok());
        EXPECT_EQ(store->get("gold"), Value(5));
        ASSERT_TRUE(store->set("gold", Value()).ok());
        EXPECT_FALSE(store->contains("gold"));
        ASSERT_TRUE(store->remove("username").ok());
        EXPECT_TRUE(store->get("username").isNull());
        EXPECT_TRUE(store->remove("never there").ok());
    }
}

TEST(KeyValueStore, ValuesSurviveReopening) {
    TempFolder folder;
    {
        auto store = openStore(folder.path());
        ASSERT_TRUE(store);
        for (const auto& [key, value] : sampleValues())
            ASSERT_TRUE(store->set(key, value).ok());
        ASSERT_TRUE(store->set("gamerId", "u-42").ok());
        ASSERT_TRUE(store->remove("empty text").ok());
    }
    auto store = openStore(folder.path());
    ASSERT_TRUE(store);
    for (const auto& [key, value] : sampleValues()) {
        if (key == "gamerId" || key == "empty text")
            continue;
        EXPECT_EQ(store->get(key), value) << key;
    }
    EXPECT_EQ(store->get("gamerId"), Value("u-42"));
    EXPECT_FALSE(store->contains("empty text"));
    EXPECT_TRUE(store->flush().ok());
}

TEST_F(BothBackends, ABatchAppliesItsWritesInOrder) {
    for (engine::KeyValueStore* store : stores()) {
        ASSERT_TRUE(store->set("old", "gone soon").ok());
        auto batch = WriteBatch().set("gold", 1).set("username", "김하늘").remove("old").set("gold", 3);
        EXPECT_EQ(batch.writes().size(), 3u) << "a later write of a key replaces the earlier one";
        ASSERT_TRUE(store->write(batch).ok());
        EXPECT_EQ(store->get("gold"), Value(3));
        EXPECT_EQ(store->get("username"), Value("김하늘"));
        EXPECT_FALSE(store->contains("old"));
        EXPECT_TRUE(store->write(WriteBatch()).ok());
    }
    sqlite.reset();
    auto reopened = openStore(folder.path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->get("gold"), Value(3));
    EXPECT_FALSE(reopened->contains("old"));
}

TEST(KeyValueStore, AFailingBatchChangesNothing) {
    engine::MemoryKeyValueStore memory;
    ASSERT_TRUE(memory.set("gold", 10).ok());
    memory.setWriteFailure("disk full");
    EXPECT_FALSE(memory.write(WriteBatch().set("gold", 60).set("rewardStatus", ValueList{})).ok());
    memory.setWriteFailure(std::nullopt);
    EXPECT_EQ(memory.get("gold"), Value(10));
    EXPECT_FALSE(memory.contains("rewardStatus"));
}

namespace {

// In a child whose files may not grow past their present size: a batch needing more room must
// fail as a whole, and a write that fits must still go through. Returns the exit code.
int writeBeyondTheRoomThereIs(const std::filesystem::path& folder) {
    auto store = openStore(folder);
    std::uintmax_t largest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        largest = std::max(largest, entry.file_size());
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit cap{largest, largest};
    setrlimit(RLIMIT_FSIZE, &cap);
    auto batch = WriteBatch()
                     .set("gold", 60)
                     .set("picture", Bytes(static_cast<std::size_t>(largest) * 2, 0x5A))
                     .set("username", "바다");
    if (store->write(batch).ok())
        return 1;
    if (store->get("gold") != Value(10) || store->contains("picture"))
        return 2;
    return store->set("after", 1).ok() ? 0 : 3;
}

} // namespace

// The file may not grow (as on a full disk): a batch too large for the room the store already
// has fails as a whole, in memory and in the file, and the store goes on taking writes that fit.
TEST(SqliteKeyValueStore, ABatchThatCannotBeStoredLeavesTheFileAsItWas) {
    TempFolder folder;
    {
        auto store = openStore(folder.path());
        ASSERT_TRUE(store && store->write(WriteBatch().set("gold", 10).set("username", "하늘")).ok());
    }
    EXPECT_EXIT(std::_Exit(writeBeyondTheRoomThereIs(folder.path())), ::testing::ExitedWithCode(0), "");
    auto store = openStore(folder.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get("gold"), Value(10));
    EXPECT_EQ(store->get("username"), Value("하늘"));
    EXPECT_FALSE(store->contains("picture"));
    EXPECT_EQ(store->get("after"), Value(1));
}
