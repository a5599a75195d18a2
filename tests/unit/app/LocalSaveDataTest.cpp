/*
 * Pins down how LocalSaveData reads, defaults and stores a learner's values. Its accessors are
 * static and share one installed store, so a test puts a store in with installForTests or init and
 * takes it out again with resetForTests. The first tests run on an in-memory store; several later
 * ones write a SQLite file through the store class, start LocalSaveData on that folder and compare
 * what the accessors report with what was stored. The helpers fullRecord, shapeOf, valueShaped and
 * readsAsAbsent together feed the test that gives keys values of the wrong type.
 */
#include "src/app/LocalSaveData.h"

#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "src/app/AppSettings.h"
#include "tests/unit/platform/TempFolder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

using app::LocalSaveData;
using engine::Value;

namespace {

// The installed store is static state and would outlive a test, so each test gets an empty one and
// TearDown takes it out; otherwise values would leak into whichever test runs next.
struct LocalSaveDataTest : ::testing::Test {
    void SetUp() override { LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>()); }
    void TearDown() override { LocalSaveData::resetForTests(); }
};

} // namespace

TEST_F(LocalSaveDataTest, FreshInstallationReadsAbsentValues) {
    EXPECT_EQ(LocalSaveData::gold(), 0);
    EXPECT_EQ(LocalSaveData::nationIndex(), 0);
    EXPECT_FALSE(LocalSaveData::uniqId().has_value());
    EXPECT_FALSE(LocalSaveData::avatarTypes().has_value());
    EXPECT_FALSE(LocalSaveData::picProfile().has_value());
    EXPECT_FALSE(LocalSaveData::progressStudy().has_value());
    // Absent progress reads as -1 and not as 0, unlike the number accessors above.
    EXPECT_EQ(LocalSaveData::progressEntry(0, 0), -1);
}

TEST_F(LocalSaveDataTest, FirstStartWritesDefaultsOnceAndNeverResetsThem) {
    // Asserted rather than expected, because the next lines dereference optionals that hold a
    // value only once the defaults are written.
    ASSERT_TRUE(LocalSaveData::applyFirstStartDefaults());
    EXPECT_EQ(*LocalSaveData::gameClearCount(), std::vector<int>(10, 0));
    EXPECT_TRUE(LocalSaveData::rewardStatus()->empty());
    EXPECT_TRUE(LocalSaveData::itemStatus()->empty());
    // The bounds come from the default table itself, as the lessons do not all have the same
    // number of chapters.
    for (int lesson = 0; lesson < 5; ++lesson)
        for (int chapter = 0;
             chapter < static_cast<int>(app::AppSettings::DEF_PROGRESS_STUDY()[lesson].size()); ++chapter)
            EXPECT_EQ(LocalSaveData::progressEntry(lesson, chapter), -1);
    // Attendance and currencies are not written by the first start.
    EXPECT_FALSE(LocalSaveData::attendanceDate().has_value());

    // Puts a value that differs from the default of -1 into the record, so a second round of
    // defaults would show as -1 instead of 60.
    ASSERT_TRUE(LocalSaveData::setProgressEntry(0, 2, 60).ok());
    EXPECT_FALSE(LocalSaveData::applyFirstStartDefaults());
    EXPECT_EQ(LocalSaveData::progressEntry(0, 2), 60);
}

TEST_F(LocalSaveDataTest, RestoredProgressTextsCountByValue) {
    LocalSaveData::applyFirstStartDefaults();
    auto progress = *LocalSaveData::progressStudy();
    // Lesson 1 gets its seven chapters as text. "80" and "100" count as completed and "-1" does
    // not, which gives 2 of 7 and so a lesson not yet studied. Counting any non-empty text would
    // give 7.
    progress[1] = {Value("80"), Value("-1"), Value("100"), Value("-1"),
                   Value("-1"), Value("-1"), Value("-1")};
    ASSERT_TRUE(LocalSaveData::setProgressStudy(progress).ok());
    // The text stays text in the stored list; the conversion to a number happens on reading, in
    // progressEntry and completedChapters.
    EXPECT_EQ(*LocalSaveData::progressStudy()->at(1).at(0).text(), "80");
    EXPECT_EQ(LocalSaveData::progressEntry(1, 0), 80);
    EXPECT_EQ(LocalSaveData::progressEntry(1, 1), -1);
    EXPECT_EQ(LocalSaveData::completedChapters(1), 2);
    EXPECT_FALSE(LocalSaveData::isLessonStudied(1));
}

TEST_F(LocalSaveDataTest, RecordsRoundTrip) {
    std::vector<app::RewardRecord> rewards = {{13, "decoBreast", 0, "", 1700000000},
                                              {2, "gold", 20, "2_3", 1700000100}};
    ASSERT_TRUE(LocalSaveData::setRewardStatus(rewards).ok());
    EXPECT_EQ(*LocalSaveData::rewardStatus(), rewards);
    std::vector<app::ItemRecord> items = {{"decoBreast", 0}, {"decoBg", 9}};
    ASSERT_TRUE(LocalSaveData::setItemStatus(items).ok());
    EXPECT_EQ(*LocalSaveData::itemStatus(), items);
    // The -1 entries have to come back as they are, in their places, and not be taken for missing
    // values.
    std::vector<int> code = {0, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, -1};
    ASSERT_TRUE(LocalSaveData::setAvatarTypes(code).ok());
    EXPECT_EQ(*LocalSaveData::avatarTypes(), code);
}

// A damaged or edited record can hold numbers no int holds; they read as absent ones do rather
// than as whatever an out-of-range cast gives (on x86 the lowest int: negative gold).
TEST_F(LocalSaveDataTest, NumbersBeyondTheirTypeReadAsAbsent) {
    // NaN compares false with every number, so a check of the form "below the minimum or above the
    // maximum" lets it through; it needs a case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto store = std::make_unique<engine::MemoryKeyValueStore>();
    ASSERT_TRUE(store->set("gold", Value(1e30)).ok());
    // The same overflow by way of text: it parses as a number, but one that no int holds.
    ASSERT_TRUE(store->set("gemStone", Value("-1e300")).ok());
    ASSERT_TRUE(store->set("nationIndex", Value(nan)).ok());
    ASSERT_TRUE(store->set("totalAttendance", Value(std::int64_t{1} << 40)).ok());
    // In a list the bad element alone turns into 0 and keeps its place, so {-3e9, 7} reads as {0,
    // 7}. Dropping it would shift the entries behind it.
    ASSERT_TRUE(store->set("avatarTypes", Value(engine::ValueList{Value(-3e9), Value(7)})).ok());
    // Progress entries out of range become -1, the mark of a chapter not done, so of these three
    // only the 80 is counted as completed.
    ASSERT_TRUE(store
                    ->set("progressStudy", Value(engine::ValueList{
                                               Value(engine::ValueList{Value(1e20), Value(nan), Value(80)})}))
                    .ok());
    // Times are read as 64-bit integers: 1e300 is beyond even those and gives 0, while 1766448000
    // passes unchanged.
    ASSERT_TRUE(store->set("attendanceDate", Value(engine::ValueList{Value(1e300), Value(1766448000)})).ok());
    ASSERT_TRUE(store
                    ->set("rewardStatus", Value(engine::ValueList{Value(engine::ValueRecord{
                                              {"type_no", Value(2)}, {"time", Value(-1e30)}})}))
                    .ok());
    // SetUp has already installed an empty store, so that one is taken out before the damaged one
    // goes in.
    LocalSaveData::resetForTests();
    LocalSaveData::installForTests(std::move(store));

    EXPECT_EQ(LocalSaveData::gold(), 0);
    EXPECT_EQ(LocalSaveData::gemStone(), 0);
    EXPECT_EQ(LocalSaveData::nationIndex(), 0);
    EXPECT_EQ(LocalSaveData::totalAttendance(), 0);
    EXPECT_EQ(*LocalSaveData::avatarTypes(), (std::vector<int>{0, 7}));
    EXPECT_EQ(LocalSaveData::progressEntry(0, 0), -1);
    EXPECT_EQ(LocalSaveData::progressEntry(0, 1), -1);
    EXPECT_EQ(LocalSaveData::progressEntry(0, 2), 80);
    EXPECT_EQ(LocalSaveData::completedChapters(0), 1);
    EXPECT_EQ(*LocalSaveData::attendanceDate(), (std::vector<std::int64_t>{0, 1766448000}));
    EXPECT_EQ(LocalSaveData::rewardStatus()->at(0).time, 0);
}

// Works with a real folder and two processes, so it does without the in-memory fixture. The child
// writes one entry and dies at once; the parent then opens the same folder and looks for that
// entry.
TEST(LocalSaveDataDurability, ProgressWrittenJustBeforeAKillSurvives) {
    // The process id keeps runs at the same time apart, and the remove_all below clears what an
    // earlier process with the same id may have left.
    auto folder = std::filesystem::temp_directory_path() / ("ov-savedata-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child reports trouble by exit code, since a failed expectation in it would not reach
        // the parent's test result. _exit also skips the exit handlers and the flushing of output
        // buffers copied from the parent by the fork.
        if (!LocalSaveData::init(folder).ok())
            ::_exit(2);
        LocalSaveData::applyFirstStartDefaults();
        (void)LocalSaveData::setProgressEntry(2, 5, 77);
        ::raise(SIGKILL); // no destructors, no orderly close
        ::_exit(3);
    }
    // waitpid comes before the parent opens the folder, so the child is gone by then. Code 2 means
    // that init failed in the child, code 3 that the kill did not take effect; both end the test
    // here.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    // Clears the parent's own static state before init, so the value read below comes from the
    // folder.
    LocalSaveData::resetForTests();
    ASSERT_TRUE(LocalSaveData::init(folder).ok());
    EXPECT_EQ(LocalSaveData::progressEntry(2, 5), 77);
    LocalSaveData::resetForTests();
    std::filesystem::remove_all(folder);
}

namespace {

using engine::Bytes;
using engine::ValueList;
using engine::ValueRecord;
using Key = LocalSaveData::Key;

// A record as a learner has it after some weeks: every key holds a value of its own type.
std::vector<std::pair<std::string, Value>> fullRecord() {
    // Five lessons with 8, 7, 8, 8 and 8 chapters, all at -1 until the first lesson is replaced
    // below.
    ValueList progress;
    for (int chapters : {8, 7, 8, 8, 8})
        progress.emplace_back(ValueList(static_cast<std::size_t>(chapters), Value(-1)));
    // One score is a number and one is text, as both forms occur in a progress list and both are
    // readable.
    progress[0] =
        ValueList{Value(80), Value("60"), Value(-1), Value(-1), Value(-1), Value(-1), Value(-1), Value(-1)};
    ValueList counts(10, Value(0));
    counts[0] = Value(3);
    ValueList code;
    for (int v : {1, 2, 1, 3, 0, 4, 1, 0, -1, -1, 0, -1, 2})
        code.emplace_back(v);
    // GAME_CLEAR_COUNT has to be among these keys: while it is readable, applyFirstStartDefaults
    // takes the record for a started one, returns false and writes nothing.
    return {
        {Key::GAMER_ID, "u-42"},
        {Key::USERNAME, "하늘"},
        {Key::LANGUAGE, "es"},
        {Key::NATION_INDEX, 121},
        {Key::SIGN_IN_STATE, 4},
        {Key::GOLD, 1230},
        {Key::GEM_STONE, 15},
        {Key::TOTAL_ATTENDANCE, 20},
        {Key::CURRENT_CTN_ATTENDANCE, 3},
        {Key::MAX_CTN_ATTENDANCE, 9},
        {Key::AVATAR_TYPES, code},
        {Key::PIC_PROFILE, Bytes{0x89, 'P', 'N', 'G'}},
        {Key::PROGRESS_STUDY, progress},
        {Key::GAME_CLEAR_COUNT, counts},
        {Key::ITEM_STATUS, ValueList{ValueRecord{{"type", "decoBreast"}, {"sub", 0}}}},
        {Key::REWARD_STATUS,
         ValueList{ValueRecord{
             {"type_no", 13}, {"type", "decoBreast"}, {"sub", 0}, {"info", ""}, {"time", 1767225600}}}},
        {Key::ATTENDANCE_DATE, ValueList(7, Value(1767225600))},
    };
}

// Coarser than the store's own value kinds: Integer and Real fall together as Number, because a
// number key may hold either and swapping one for the other would not be a wrong type.
enum class Shape { Text, Number, List, Record, Bytes };

Shape shapeOf(const Value& value) {
    switch (value.kind()) {
    case engine::ValueKind::Text:
        return Shape::Text;
    case engine::ValueKind::List:
        return Shape::List;
    case engine::ValueKind::Record:
        return Shape::Record;
    case engine::ValueKind::Bytes:
        return Shape::Bytes;
    // Null is grouped with the numbers so that the switch covers it; no value in fullRecord is
    // null.
    case engine::ValueKind::Null:
    case engine::ValueKind::Integer:
    case engine::ValueKind::Real:
        return Shape::Number;
    }
    // Reached only for a kind outside the cases above, where the function still has to return
    // something.
    return Shape::Number;
}

// A value of the shape that no reader of this kind can take.
Value valueShaped(Shape shape) {
    // The caller skips the shape a key already has, so the 7 below, which a number key could read
    // well, never lands on a number key.
    switch (shape) {
    case Shape::Text:
        // Neither a number nor a list, though it begins like a list of numbers; a reader that took
        // the leading 3 would be caught.
        return Value("3,0,1,garbled");
    case Shape::Number:
        return Value(7);
    case Shape::List:
        // Mixes a text with an empty record, so the elements do not share one type either.
        return Value(ValueList{Value("x"), Value(ValueRecord{})});
    case Shape::Record:
        return Value(ValueRecord{{"gold", 5}});
    case Shape::Bytes:
        return Value(Bytes{0xDE, 0xAD});
    }
    return {};
}

// Whether the accessor of a key reads the value as absent.
bool readsAsAbsent(const std::string& key) {
    // Absent has two forms here: accessors that return an optional give an empty one, and the
    // plain number accessors give 0. The lambdas delay the read until the key is looked up, so
    // only the accessor asked for is called.
    const std::map<std::string, std::function<bool()>> absent{
        {Key::GAMER_ID,
         [] {
             return !LocalSaveData::uniqId();
         }},
        {Key::USERNAME,
         [] {
             return !LocalSaveData::username();
         }},
        {Key::LANGUAGE,
         [] {
             return !LocalSaveData::language();
         }},
        {Key::NATION_INDEX,
         [] {
             return LocalSaveData::nationIndex() == 0;
         }},
        {Key::SIGN_IN_STATE,
         [] {
             return LocalSaveData::signInState() == 0;
         }},
        {Key::GOLD,
         [] {
             return LocalSaveData::gold() == 0;
         }},
        {Key::GEM_STONE,
         [] {
             return LocalSaveData::gemStone() == 0;
         }},
        {Key::TOTAL_ATTENDANCE,
         [] {
             return LocalSaveData::totalAttendance() == 0;
         }},
        {Key::CURRENT_CTN_ATTENDANCE,
         [] {
             return LocalSaveData::currentCtnAttendance() == 0;
         }},
        {Key::MAX_CTN_ATTENDANCE,
         [] {
             return LocalSaveData::maxCtnAttendance() == 0;
         }},
        {Key::AVATAR_TYPES,
         [] {
             return !LocalSaveData::avatarTypes();
         }},
        {Key::PIC_PROFILE,
         [] {
             return !LocalSaveData::picProfile();
         }},
        {Key::PROGRESS_STUDY,
         [] {
             return !LocalSaveData::progressStudy();
         }},
        {Key::GAME_CLEAR_COUNT,
         [] {
             return !LocalSaveData::gameClearCount();
         }},
        {Key::ITEM_STATUS,
         [] {
             return !LocalSaveData::itemStatus();
         }},
        {Key::REWARD_STATUS,
         [] {
             return !LocalSaveData::rewardStatus();
         }},
        {Key::ATTENDANCE_DATE,
         [] {
             return !LocalSaveData::attendanceDate();
         }},
    };
    // at() throws for a key without a row, so a key added to fullRecord needs a row in this map
    // too.
    return absent.at(key)();
}

// Reads through the store class and not through LocalSaveData, so the values come back without the
// conversions the accessors make. Callers reset LocalSaveData first, so that it no longer has the
// store in use.
std::map<std::string, Value> storedValues(const std::filesystem::path& folder) {
    auto opened = engine::SqliteKeyValueStore::open(folder, LocalSaveData::STORE_NAME);
    std::map<std::string, Value> values;
    // A failed open gives an empty map, which shows up in the caller as differing values.
    if (!opened.ok())
        return values;
    for (const auto& key : opened->store->keys())
        values[key] = opened->store->get(key);
    return values;
}

// Gives each test its own folder. Tests fill it with store(), then call init on the same path, or
// install a memory store and leave the folder unused.
struct SavedRecordTest : ::testing::Test {
    engine::testing::TempFolder folder;
    void TearDown() override { LocalSaveData::resetForTests(); }

    // ASSERT_TRUE returns from the function it stands in, so a failure here is recorded but ends
    // only this helper, not the calling test.
    void store(const std::vector<std::pair<std::string, Value>>& values) {
        auto opened = engine::SqliteKeyValueStore::open(folder.path(), LocalSaveData::STORE_NAME);
        ASSERT_TRUE(opened.ok());
        // Collects the pairs into a single write. Keys that are not in the batch stay in the file,
        // which is why tests that change the set of keys clear the folder first.
        engine::WriteBatch batch;
        for (const auto& [key, value] : values)
            batch.set(key, value);
        ASSERT_TRUE(opened->store->write(batch).ok());
    }
};

} // namespace

// An older or damaged record can hold any key as another type: that key alone reads as absent,
// and a start writes nothing over it or over any other key. Only unreadable clear counts are
// mended, since their absence is what marks a first start; progress, rewards and items stay
// (so, among others, the first sign-in camera is not granted again).
TEST_F(SavedRecordTest, AKeyOfAnotherTypeReadsAsAbsentAndAStartWritesOverNothing) {
    // 17 keys with four foreign shapes each make 68 cases, each with its own write, start and
    // comparison.
    for (const auto& [key, value] : fullRecord()) {
        for (Shape shape : {Shape::Text, Shape::Number, Shape::List, Shape::Record, Shape::Bytes}) {
            // A value of the key's own shape could be readable, and then the expectation of
            // absence would not hold.
            if (shape == shapeOf(value))
                continue;
            SCOPED_TRACE(key + " as shape " + std::to_string(static_cast<int>(shape)));
            // A fresh copy each time, so exactly one key is wrong per case and an effect on
            // another key can be traced to it.
            auto record = fullRecord();
            for (auto& entry : record)
                if (entry.first == key)
                    entry.second = valueShaped(shape);
            store(record); // over the previous case's record, which has the same keys

            ASSERT_TRUE(LocalSaveData::init(folder.path()).ok());
            EXPECT_FALSE(LocalSaveData::notice()) << "the file itself is sound";
            EXPECT_TRUE(readsAsAbsent(key));
            // Unreadable clear counts look like a first start, so defaults are written and the
            // call returns true. For the other 16 keys it has to return false.
            const bool mended = key == Key::GAME_CLEAR_COUNT;
            EXPECT_EQ(LocalSaveData::applyFirstStartDefaults(), mended);
            // Lets go of the store before storedValues opens the same file.
            LocalSaveData::resetForTests();

            auto after = storedValues(folder.path());
            for (const auto& [storedKey, storedValue] : record) {
                if (mended && storedKey == key)
                    EXPECT_EQ(after[storedKey], Value(ValueList(10, Value(0))));
                else
                    EXPECT_EQ(after[storedKey], storedValue) << storedKey;
            }
            // The [] lookups above have added an empty value for any key that was missing, so a
            // difference in size here means that the start wrote a key the record did not have.
            EXPECT_EQ(after.size(), record.size());
        }
    }
}

// An Update gathers changes and hands them over in commit. The gold and the reward that explains
// it have to arrive together, or a failure in between would leave one without the other.
TEST_F(SavedRecordTest, AnUpdateStoresEverythingOrNothingAndReadsItsOwnWrites) {
    auto memory = std::make_unique<engine::MemoryKeyValueStore>();
    // The store now belongs to LocalSaveData; this plain pointer only serves to switch write
    // failures on and off, and is good as long as that store stays installed.
    auto* disk = memory.get();
    LocalSaveData::installForTests(std::move(memory));
    ASSERT_TRUE(LocalSaveData::setGold(100).ok());

    LocalSaveData::Update update;
    update.setGold(update.gold() + 50).setRewardStatus({{14, "gold", 50, "2", 1767225600}});
    EXPECT_EQ(update.gold(), 150) << "the update sees its own writes";
    EXPECT_EQ(LocalSaveData::gold(), 100) << "nothing is stored before the commit";
    // Writes fail from here until the failure is cleared with nullopt, so the commit below reaches
    // the store and is refused there.
    disk->setWriteFailure("disk full");
    EXPECT_FALSE(update.commit().ok());
    disk->setWriteFailure(std::nullopt);
    EXPECT_EQ(LocalSaveData::gold(), 100);
    EXPECT_FALSE(LocalSaveData::rewardStatus());

    // Starts again from what is stored: 100 + 50 = 150. Had the failed commit left its gold
    // behind, this would come to 200.
    LocalSaveData::Update again;
    again.setGold(again.gold() + 50).setRewardStatus({{14, "gold", 50, "2", 1767225600}});
    ASSERT_TRUE(again.commit().ok());
    EXPECT_EQ(LocalSaveData::gold(), 150);
    EXPECT_EQ(LocalSaveData::rewardStatus()->size(), 1u);
}

// setProgressEntry cannot rely on the stored list having the place it writes to, so a list that is
// missing parts has to be filled out first.
TEST_F(SavedRecordTest, AProgressEntryIsStoredIntoAnUnreadableOrShortList) {
    // The first value is no list at all; the second is a list with one lesson of one chapter,
    // where lessons 1 to 4 are missing.
    for (const Value& stored : {Value("80,60"), Value(ValueList{ValueList{Value(80)}})}) {
        std::filesystem::remove_all(folder.path());
        store({{Key::PROGRESS_STUDY, stored}});
        ASSERT_TRUE(LocalSaveData::init(folder.path()).ok());
        // Lesson 4, chapter 7 is the last chapter of the last lesson, so every earlier place has
        // to exist as well.
        ASSERT_TRUE(LocalSaveData::setProgressEntry(4, 7, 90).ok());
        EXPECT_EQ(LocalSaveData::progressEntry(4, 7), 90);
        // stored.text() is set only in the first case: nothing could be read from it, so the entry
        // is -1. In the second, the 80 survives the filling out.
        EXPECT_EQ(LocalSaveData::progressEntry(0, 0), stored.text() ? -1 : 80) << "what was readable stays";
        // Lesson 1 was in neither stored value, so its seven chapters come from the filling out.
        EXPECT_EQ(LocalSaveData::progressStudy()->at(1).size(), 7u);
        EXPECT_FALSE(LocalSaveData::setProgressEntry(5, 0, 10).ok()) << "no sixth lesson";
        LocalSaveData::resetForTests();
    }
}

// What the store had to do at open becomes the one notice for the learner, with the interface
// text to show and, for the shell, where the unreadable part was kept.
TEST_F(SavedRecordTest, TheNoticeSaysWhatWasKeptAsideOrWhyNothingIsKept) {
    struct Case {
        const char* name;
        // Brings the folder into the state to be tested; it gets the path of the database file,
        // which does not exist yet at that point.
        std::function<void(const std::filesystem::path&)> prepare;
        LocalSaveData::Notice::Kind kind;
        std::string textKey;
        // Part of the detail only, as the full text can hold a path or a suffix that differs from
        // run to run.
        std::string detailHas;
    };
    using Kind = LocalSaveData::Notice::Kind;
    const Case cases[] = {
        {"an entry that does not decode",
         [this](const auto& db) {
             // Creates the file and its table through the store first; the raw SQL after it can
             // then add an entry that bypasses the store's own encoding.
             store({{Key::GOLD, 10}});
             sqlite3* raw = nullptr;
             sqlite3_open(db.c_str(), &raw);
             sqlite3_exec(raw, "INSERT INTO entries VALUES('rewardStatus', x'0503')", nullptr, nullptr,
                          nullptr);
             sqlite3_close(raw);
         },
         Kind::EntriesKeptAside, "INFO_SAVE_PART_KEPT",
         "entries \"rewardStatus\" are kept as they were in table set_aside of "},
        {"a file that is no store",
         [](const auto& db) {
             // The loop has removed the whole folder, so it is made again here. The unnamed stream
             // below closes at the end of its statement, so the text is written before init looks
             // at the file.
             std::filesystem::create_directories(db.parent_path());
             std::ofstream(db) << "not a database";
         },
         Kind::RecordKeptAside, "INFO_SAVE_FILE_KEPT", "savedData.db.broken-"},
        {"a newer program's store",
         [this](const auto& db) {
             store({{Key::GOLD, 10}});
             sqlite3* raw = nullptr;
             sqlite3_open(db.c_str(), &raw);
             // user_version is a number SQLite keeps in the file header for the application's use.
             // Raising it leaves the stored gold as it was, so the store is refused for its
             // version and not for damage.
             sqlite3_exec(raw, "PRAGMA user_version=7", nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         },
         Kind::Unavailable, "INFO_SAVE_NEWER", "nothing done in this run is kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.path());
        const auto db = folder.path() / "savedData.db";
        c.prepare(db);
        const bool opened = LocalSaveData::init(folder.path()).ok();
        // Mending counts as success: init fails only where the file is left alone and nothing can
        // be saved.
        EXPECT_EQ(opened, c.kind != Kind::Unavailable);
        // Without a usable file the run goes on in memory, and the notice has to be there after
        // that switch too.
        if (!opened)
            LocalSaveData::openInMemory();
        // Stops here if there is none, as the lines below dereference it.
        ASSERT_TRUE(LocalSaveData::notice());
        EXPECT_EQ(LocalSaveData::notice()->kind, c.kind);
        EXPECT_EQ(LocalSaveData::notice()->textKey, c.textKey);
        EXPECT_NE(LocalSaveData::notice()->detail.find(c.detailHas), std::string::npos)
            << LocalSaveData::notice()->detail;
        if (c.kind == Kind::EntriesKeptAside) {
            EXPECT_EQ(LocalSaveData::gold(), 10) << "the readable entries are in use";
        }
        LocalSaveData::clearNotice();
        EXPECT_FALSE(LocalSaveData::notice());
        LocalSaveData::resetForTests();
        // Told once: the next start of a mended file has nothing to say.
        if (opened) {
            ASSERT_TRUE(LocalSaveData::init(folder.path()).ok());
            EXPECT_FALSE(LocalSaveData::notice());
            LocalSaveData::resetForTests();
        }
    }
}

// Uses the in-memory store because its write failure can be switched on and off, which shows both
// the failed start and the next one.
TEST_F(SavedRecordTest, DefaultsThatCannotBeWrittenBecomeTheNoticeAndAreWrittenNextTime) {
    auto memory = std::make_unique<engine::MemoryKeyValueStore>();
    auto* disk = memory.get();
    LocalSaveData::installForTests(std::move(memory));
    disk->setWriteFailure("disk full");
    // False here does not mean that the record was already started: the defaults were due, but
    // could not be stored.
    EXPECT_FALSE(LocalSaveData::applyFirstStartDefaults());
    ASSERT_TRUE(LocalSaveData::notice());
    EXPECT_EQ(LocalSaveData::notice()->textKey, LocalSaveData::WRITE_FAILED_TEXT);
    // The clear counts must still be absent, since that is what makes the next call try again.
    EXPECT_FALSE(LocalSaveData::gameClearCount());
    disk->setWriteFailure(std::nullopt);
    EXPECT_TRUE(LocalSaveData::applyFirstStartDefaults());
    EXPECT_EQ(LocalSaveData::gameClearCount(), std::vector<int>(10, 0));
}
