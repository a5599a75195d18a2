#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/platform/ValueCodec.h"
#include "tests/unit/platform/TempFolder.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <limits>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

using engine::Bytes;
using engine::SqliteKeyValueStore;
using engine::Value;
using engine::ValueList;
using engine::ValueRecord;
using engine::testing::TempFolder;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<SqliteKeyValueStore> openStore(const std::filesystem::path& folder) {
    auto opened = SqliteKeyValueStore::open(folder, "savedData");
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().message);
    if (!opened.ok())
        return nullptr;
    EXPECT_FALSE(opened->recovery) << opened->recovery->problem;
    return std::move(opened->store);
}

Value avatarCode() {
    ValueList code;
    for (int v : {0, 2, 1, 3, 0, 4, 1, 0, -1, -1, 7, -1, 2})
        code.emplace_back(v);
    return code;
}

// The kinds the save record holds, nested as it nests them, with the boundaries of each kind.
std::vector<std::pair<std::string, Value>> sampleValues() {
    ValueList progress;
    for (int n : {8, 7, 8, 8, 8})
        progress.emplace_back(ValueList(static_cast<std::size_t>(n), Value(-1)));
    progress[1] = ValueList{Value("80"), Value(-1), Value("100")}; // restored from the server as texts
    ValueList rewards{
        ValueRecord{{"type_no", 3}, {"type", "gold"}, {"sub", 50}, {"info", "1_2"}, {"time", 1767225600}},
        ValueRecord{{"info", ""}, {"nested", ValueRecord{{"deeper", ValueList{Value(), 1.5}}}}}};
    return {
        {"gamerId", "localuser"},
        {"username", "김하늘"},
        {"empty text", ""},
        {"gold", std::numeric_limits<std::int64_t>::max()},
        {"most negative", std::numeric_limits<std::int64_t>::min()},
        {"real", -0.1},
        {"avatarTypes", avatarCode()},
        {"picProfile", Bytes{0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x00}},
        {"empty bytes", Bytes{}},
        {"progressStudy", progress},
        {"rewardStatus", rewards},
        {"itemStatus", ValueList{}},
        {"", "an empty key is still a key"},
    };
}

} // namespace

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

TEST(KeyValueStore, BothBackendsKeepEveryKindAndNullRemoves) {
    TempFolder folder;
    auto sqlite = openStore(folder.path());
    ASSERT_TRUE(sqlite);
    engine::MemoryKeyValueStore memory;
    for (engine::KeyValueStore* store :
         {static_cast<engine::KeyValueStore*>(sqlite.get()), static_cast<engine::KeyValueStore*>(&memory)}) {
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

TEST(KeyValueStore, DamagedFileIsMovedAsideUnderADatedNameAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path& db);
    };
    const Case cases[] = {
        {"not a database",
         [](const auto& db) {
             writeFile(db, "this is a text file, not a store\n");
         }},
        {"a folder in its place",
         [](const auto& db) {
             std::filesystem::create_directory(db);
         }},
        {"a value that does not decode",
         [](const auto& db) {
             sqlite3* raw = nullptr;
             sqlite3_open(db.c_str(), &raw);
             sqlite3_exec(
                 raw,
                 "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
                 "INSERT INTO entries VALUES('gold', x'01ff');"
                 "PRAGMA user_version=1;",
                 nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        auto db = folder.path() / "savedData.db";
        c.damage(db);
        bool wasFile = std::filesystem::is_regular_file(db);
        std::string before = wasFile ? readFile(db) : "";

        auto when = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours{5} +
                    std::chrono::minutes{6} + std::chrono::seconds{7};
        auto opened = SqliteKeyValueStore::open(folder.path(), "savedData", when);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        ASSERT_TRUE(opened->recovery) << "a damaged file is never silently replaced";
        EXPECT_FALSE(opened->recovery->problem.empty());
        EXPECT_EQ(opened->recovery->movedTo, folder.path() / "savedData.db.broken-20260304T050607Z");
        EXPECT_TRUE(std::filesystem::exists(opened->recovery->movedTo));
        if (wasFile) {
            EXPECT_TRUE(readFile(opened->recovery->movedTo) == before) << "the broken copy is kept as it was";
        }

        EXPECT_TRUE(opened->store->keys().empty());
        ASSERT_TRUE(opened->store->set("gold", 10).ok());
        opened->store.reset();
        EXPECT_EQ(openStore(folder.path())->get("gold"), Value(10));

        // A second failure in the same second keeps the first broken copy.
        writeFile(db, "broken again");
        auto again = SqliteKeyValueStore::open(folder.path(), "savedData", when);
        ASSERT_TRUE(again.ok() && again->recovery);
        EXPECT_NE(again->recovery->movedTo, opened->recovery->movedTo);
        EXPECT_TRUE(std::filesystem::exists(opened->recovery->movedTo));
    }
}

TEST(KeyValueStore, SecondOpenerIsRefusedAndNothingIsMovedAside) {
    TempFolder folder;
    auto first = openStore(folder.path());
    ASSERT_TRUE(first && first->set("gold", 7).ok());

    auto second = SqliteKeyValueStore::open(folder.path(), "savedData");
    EXPECT_FALSE(second.ok()) << "a busy file is not a damaged one";
    EXPECT_TRUE(first->set("gold", 8).ok()) << "the owner keeps writing";
    first.reset();

    auto store = openStore(folder.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get("gold"), Value(8));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().string().find("broken"), std::string::npos) << entry.path();
}

// A child writes numbered values and reports each one after set() returned; the parent kills it
// with SIGKILL at a random moment. Every reported write must be there, and the store intact.
TEST(KeyValueStore, EveryReturnedWriteSurvivesSigkill) {
    TempFolder folder;
    std::mt19937 random(20261223);
    constexpr int KILLS = 40;
    std::int64_t reportedTotal = 0;
    for (int round = 0; round < KILLS; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            auto opened = SqliteKeyValueStore::open(folder.path(), "savedData");
            if (!opened.ok() || opened->recovery)
                _exit(2);
            auto& store = *opened->store;
            std::int64_t next = store.get("last").integerOr(0) + 1;
            for (;; ++next) {
                ValueRecord entry{{"n", next}, {"bytes", Bytes(static_cast<std::size_t>(next % 300), 0xAB)}};
                if (!store.set("k" + std::to_string(next), entry).ok() || !store.set("last", next).ok())
                    _exit(3);
                if (write(pipeEnds[1], &next, sizeof next) != sizeof next)
                    _exit(4);
            }
        }
        close(pipeEnds[1]);
        // Kill at 0 to 40 ms, including during the open of a store that was just created.
        usleep(std::uniform_int_distribution<useconds_t>(0, 40000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child failed on its own with status " << WEXITSTATUS(status);
        std::int64_t reported = 0;
        std::int64_t n = 0;
        while (read(pipeEnds[0], &n, sizeof n) == sizeof n)
            reported = n;
        close(pipeEnds[0]);

        auto opened = SqliteKeyValueStore::open(folder.path(), "savedData");
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        ASSERT_FALSE(opened->recovery) << "round " << round << ": " << opened->recovery->problem;
        auto& store = *opened->store;
        std::int64_t upTo = store.get("last").integerOr(0);
        EXPECT_GE(upTo, reported) << "round " << round;
        for (std::int64_t i = 1; i <= upTo; ++i) {
            ValueRecord entry{{"n", i}, {"bytes", Bytes(static_cast<std::size_t>(i % 300), 0xAB)}};
            ASSERT_EQ(store.get("k" + std::to_string(i)), Value(entry)) << "round " << round << " key " << i;
        }
        reportedTotal = std::max(reportedTotal, reported);
    }
    EXPECT_GT(reportedTotal, 0) << "the child never got a write through";
}
