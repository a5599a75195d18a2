// What the store does with files it cannot read, in part or at all, and with folders it cannot
// write: it keeps every readable entry, keeps the unreadable bytes, and says what happened.
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/platform/ValueCodec.h"
#include "tests/unit/platform/StoreTesting.h"
#include "tests/unit/platform/TempFolder.h"

#include <chrono>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using engine::SqliteKeyValueStore;
using engine::Value;
using engine::testing::openStore;
using engine::testing::queryRows;
using engine::testing::readFile;
using engine::testing::runSql;
using engine::testing::sampleValues;
using engine::testing::TempFolder;
using engine::testing::writeFile;
using Kind = SqliteKeyValueStore::Recovery::Kind;
using OpenProblem = SqliteKeyValueStore::OpenProblem;

namespace {

// A fixed time handed to open() makes its results predictable: it shows up as seconds in
// set_aside_at and as the suffix of a moved file's name.
const auto WHEN = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours{5} +
                  std::chrono::minutes{6} + std::chrono::seconds{7};

// Two digits for each byte, high half first: 0x1F gives "1f". The loop takes the bytes as unsigned
// char, since a negative char would shift to a negative index.
std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// A store holding every sample value, closed.
void writeSampleStore(const std::filesystem::path& folder) {
    auto store = openStore(folder);
    // ASSERT_TRUE returns from this helper only, which is why the helper is void; the calling test
    // goes on after the failure is recorded.
    ASSERT_TRUE(store);
    for (const auto& [key, value] : sampleValues())
        ASSERT_TRUE(store->set(key, value).ok()) << key;
}

void expectSampleValues(const SqliteKeyValueStore& store) {
    for (const auto& [key, value] : sampleValues())
        EXPECT_EQ(store.get(key), value) << key;
    // The loop cannot see surplus entries, so the count shows that nothing else is in the store.
    EXPECT_EQ(store.keys().size(), sampleValues().size());
}

// Looks for the word that open() puts into the name of a file it moves aside, such as
// savedData.db.broken- and a time.
bool anythingMovedAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find("broken") != std::string::npos)
            return true;
    return false;
}

// In a child: opens the store as an unprivileged user, whom the folder's permissions bind (they do
// not bind root), and expects it to be refused as a folder that cannot be written.
int openAsAnotherUser(const std::filesystem::path& folder) {
    // The group has to change first, because after setuid() the process no longer has the right to
    // do it. Exit code 9 tells this failure apart from a wrong answer by the store.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        return 9;
    auto opened = SqliteKeyValueStore::open(folder, "savedData");
    if (opened.ok())
        return 1;
    // The parent test matches its pattern against what the child writes to stderr, so the message
    // has to go there.
    std::fprintf(stderr, "%s\n", opened.error().message.c_str());
    return opened.error().problem == OpenProblem::CannotWrite ? 0 : 2;
}

} // namespace

TEST(SqliteRecovery, EntriesThatCannotBeReadAreSetAsideAsTheyWereAndEveryOtherEntryIsKept) {
    // The damaged values below are made from this sound one: three bytes cut off its end, or a
    // zero byte added.
    const std::string valid = engine::encodeValue(Value(engine::ValueList{Value(1), Value("x")}));
    struct Case {
        const char* name;
        // Pasted into the SQL unchanged, so a case also chooses the storage type: x'..' is a blob,
        // '..' a text and a bare 42 an integer.
        std::string keyLiteral;   // SQL literal of the stored key
        std::string valueLiteral; // SQL literal of the stored value
        std::string reportedKey;
    };
    const Case cases[] = {
        {"bytes no value has", "'gameClearCount'", "x'01ff'", "gameClearCount"},
        {"a value cut short", "'gold2'", "x'" + hex(valid.substr(0, valid.size() - 3)) + "'", "gold2"},
        {"a value with bytes after it", "'extra'", "x'" + hex(valid) + "00'", "extra"},
        {"a text where bytes belong", "'language'", "'ko'", "language"},
        {"a number where bytes belong", "'level'", "42", "level"},
        {"no bytes at all", "'blank'", "x''", "blank"},
        {"a key that is not text", "x'00ff'", "x'" + hex(valid) + "'", "(a key of 2 bytes that is not text)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeSampleStore(folder.path());
        const auto db = folder.path() / "savedData.db";
        // Written past the store, with plain SQL, because set() would encode the value properly.
        // The sample store is closed by now, so the file is free.
        runSql(db, "INSERT INTO entries VALUES(" + c.keyLiteral + ", " + c.valueLiteral + ")");
        // quote() gives a blob as a hex literal and typeof() its storage type. Together they let
        // the value be compared exactly after it has moved to the other table.
        const auto stored =
            queryRows(db, "SELECT quote(value), typeof(value) FROM entries WHERE key IS " + c.keyLiteral);
        ASSERT_EQ(stored.size(), 1u);

        {
            // The inner block closes the store again before the file is read with SQL further
            // down.
            auto opened = SqliteKeyValueStore::open(folder.path(), "savedData", WHEN);
            ASSERT_TRUE(opened.ok()) << opened.error().message;
            ASSERT_TRUE(opened->recovery) << "an unreadable entry is never dropped without a word";
            EXPECT_EQ(opened->recovery->kind, Kind::EntriesSetAside);
            // The copy is the database file itself: the entry moved to another table inside it,
            // and no second file was made.
            EXPECT_EQ(opened->recovery->copy, db);
            EXPECT_EQ(opened->recovery->table, SqliteKeyValueStore::SET_ASIDE_TABLE);
            EXPECT_EQ(opened->recovery->keys, std::vector<std::string>{c.reportedKey});
            expectSampleValues(*opened->store);
            EXPECT_FALSE(anythingMovedAside(folder.path())) << "the rest of the file stays in use";
        }

        // The bytes are kept exactly, with what was wrong and when; the entry itself is gone.
        const auto kept = queryRows(db, "SELECT quote(value), typeof(value), problem, set_aside_at FROM "
                                        "set_aside WHERE key IS " +
                                            c.keyLiteral);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0][0], stored[0][0]);
        EXPECT_EQ(kept[0][1], stored[0][1]);
        EXPECT_FALSE(kept[0][2].empty());
        EXPECT_EQ(kept[0][3], "1772600767");
        // Moved, not copied. Were the entry still here, each start would find and report it again.
        EXPECT_TRUE(queryRows(db, "SELECT 1 FROM entries WHERE key IS " + c.keyLiteral).empty());

        // Told once: the next start finds a sound store, and the key takes a new value.
        auto again = openStore(folder.path());
        ASSERT_TRUE(again);
        expectSampleValues(*again);
        ASSERT_TRUE(again->set(c.reportedKey, 5).ok());
    }
}

TEST(SqliteRecovery, SeveralBadEntriesAreSetAsideTogetherAndEarlierOnesStayKept) {
    TempFolder folder;
    writeSampleStore(folder.path());
    const auto db = folder.path() / "savedData.db";
    // Neither value can be decoded, one being a stray byte and the other a text. The next line
    // opens and closes the store, which sets both aside.
    runSql(db, "INSERT INTO entries VALUES('a', x'07'), ('b', 'text')");
    { (void)SqliteKeyValueStore::open(folder.path(), "savedData", WHEN); }
    // The key 'a' is free again because the first bad entry has left the table.
    runSql(db, "INSERT INTO entries VALUES('a', x'08')");
    auto opened = SqliteKeyValueStore::open(folder.path(), "savedData", WHEN);
    ASSERT_TRUE(opened.ok() && opened->recovery);
    // Only what this start found is reported; the entries set aside earlier are not named again.
    EXPECT_EQ(opened->recovery->keys, std::vector<std::string>{"a"});
    // Closes the store so that the query has the file to itself.
    opened->store.reset();
    // Sorted by rowid, so in the order they were set aside. 'a' comes twice, which shows that a
    // later bad entry does not replace an earlier one with the same key.
    EXPECT_EQ(queryRows(db, "SELECT key, quote(value) FROM set_aside ORDER BY rowid"),
              (std::vector<std::vector<std::string>>{{"a", "X'07'"}, {"b", "'text'"}, {"a", "X'08'"}}));
}

TEST(SqliteRecovery, UnreadableFilesAreMovedAsideWholeUnderADatedNameAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*damage)(const std::filesystem::path& folder, const std::filesystem::path& db);
    };
    const Case cases[] = {
        {"not a database",
         [](const auto&, const auto& db) {
             writeFile(db, "this is a text file, not a store\n");
         }},
        {"random bytes",
         [](const auto&, const auto& db) {
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::mt19937 random(5);
             std::string bytes(8192, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(random());
             writeFile(db, bytes);
         }},
        {"a store cut short",
         [](const auto& folder, const auto& db) {
             {
                 auto store = openStore(folder);
                 // 200 values of 300 characters are some 60,000 bytes, enough to spread over many
                 // pages so that the damage hits stored entries.
                 for (int i = 0; i < 200; ++i)
                     ASSERT_TRUE(store->set("k" + std::to_string(i), std::string(300, 'x')).ok());
             }
             // Leaving write-ahead logging copies the log into the main file and removes it. With
             // the log still there, SQLite could restore the pages that are about to be damaged.
             runSql(db, "PRAGMA journal_mode=DELETE"); // everything into the main file
             std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2);
         }},
        {"a store whose pages are no longer pages",
         [](const auto& folder, const auto& db) {
             {
                 auto store = openStore(folder);
                 for (int i = 0; i < 200; ++i)
                     ASSERT_TRUE(store->set("k" + std::to_string(i), std::string(300, 'x')).ok());
             }
             runSql(db, "PRAGMA journal_mode=DELETE");
             std::string bytes = readFile(db);
             // Starts at the second page, so the file header stays sound and SQLite still takes
             // the file for a database. The first byte of a b-tree page tells its kind, so the
             // damage shows only once the pages are read.
             for (std::size_t page = 4096; page < bytes.size(); page += 4096)
                 bytes[page] = 0x7F; // no kind of b-tree page
             writeFile(db, bytes);
         }},
        {"a database of another program",
         [](const auto&, const auto& db) {
             // A sound SQLite file, but without the store's table. It must be moved aside whole
             // like the damaged ones, and not have a store added to it.
             runSql(db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
         }},
        {"a folder in its place",
         [](const auto&, const auto& db) {
             std::filesystem::create_directory(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        auto db = folder.path() / "savedData.db";
        c.damage(folder.path(), db);
        // One case puts a folder at this path, and a folder has no bytes to compare later.
        bool wasFile = std::filesystem::is_regular_file(db);
        // Read before open(), which moves the file away.
        std::string before = wasFile ? readFile(db) : "";

        auto opened = SqliteKeyValueStore::open(folder.path(), "savedData", WHEN);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        ASSERT_TRUE(opened->recovery) << "a damaged file is never silently replaced";
        EXPECT_EQ(opened->recovery->kind, Kind::FileMovedAside);
        EXPECT_FALSE(opened->recovery->problem.empty());
        EXPECT_EQ(opened->recovery->copy, folder.path() / "savedData.db.broken-20260304T050607Z");
        EXPECT_TRUE(std::filesystem::exists(opened->recovery->copy));
        if (wasFile) {
            // Compares inside EXPECT_TRUE, so a failure does not print thousands of raw bytes.
            EXPECT_TRUE(readFile(opened->recovery->copy) == before) << "the broken copy is kept as it was";
        }

        // Nothing is salvaged from a file that was moved aside: the new store starts empty and
        // takes writes at once.
        EXPECT_TRUE(opened->store->keys().empty());
        ASSERT_TRUE(opened->store->set("gold", 10).ok());
        // A store that is still open would make the next open() fail as busy.
        opened->store.reset();
        EXPECT_EQ(openStore(folder.path())->get("gold"), Value(10)) << "told once: the fresh store is sound";

        // A second failure in the same second keeps the first broken copy. (The log goes too:
        // while it holds every page, it would mend the file.)
        std::filesystem::remove_all(db);
        std::filesystem::remove(folder.path() / "savedData.db-wal");
        writeFile(db, "broken again");
        // The same WHEN would lead to the same dated name, so open() has to find another one
        // instead of overwriting the first copy.
        auto again = SqliteKeyValueStore::open(folder.path(), "savedData", WHEN);
        ASSERT_TRUE(again.ok()) << again.error().message;
        ASSERT_TRUE(again->recovery);
        EXPECT_NE(again->recovery->copy, opened->recovery->copy);
        EXPECT_TRUE(std::filesystem::exists(opened->recovery->copy));
    }
}

TEST(SqliteRecovery, ABusyOrNewerFileIsLeftAloneAndTheMessageSaysWhy) {
    TempFolder folder;
    auto first = openStore(folder.path());
    ASSERT_TRUE(first && first->set("gold", 7).ok());

    // The first store is still open and holds the file. Treating that as damage would move a live
    // store away from under its owner.
    auto busy = SqliteKeyValueStore::open(folder.path(), "savedData");
    ASSERT_FALSE(busy.ok()) << "a busy file is not a damaged one";
    EXPECT_EQ(busy.error().problem, OpenProblem::Busy);
    EXPECT_NE(busy.error().message.find("another copy"), std::string::npos) << busy.error().message;
    EXPECT_TRUE(first->set("gold", 8).ok()) << "the owner keeps writing";
    // Gives up the file, so the SQL below can change it.
    first.reset();

    const auto db = folder.path() / "savedData.db";
    // Marks the layout as newer than this code knows. Such a file is sound, so open() must refuse
    // it without changing a byte.
    runSql(db, "PRAGMA user_version=2");
    // Read after the change of version, so that only what open() does could make a difference.
    const std::string before = readFile(db);
    auto newer = SqliteKeyValueStore::open(folder.path(), "savedData");
    ASSERT_FALSE(newer.ok());
    EXPECT_EQ(newer.error().problem, OpenProblem::NewerLayout);
    EXPECT_NE(newer.error().message.find("newer version"), std::string::npos) << newer.error().message;
    EXPECT_TRUE(readFile(db) == before);
    EXPECT_FALSE(anythingMovedAside(folder.path()));
}

// The folder cannot be written: nothing is moved aside (it could not be anyway), and the message
// says so instead of SQLite's "disk I/O error".
TEST(SqliteRecovery, AFolderThatCannotBeWrittenIsReportedAsSuch) {
    // With a store, the files are read-only too; without one, the file cannot even be created.
    // Both have to end in the same message.
    for (bool withStore : {true, false}) {
        SCOPED_TRACE(withStore ? "an existing store" : "no store yet");
        TempFolder parent;
        // A folder inside the temporary one, so its own permissions can be closed while the parent
        // stays open for the other user to pass through.
        const auto folder = parent.path() / "data";
        std::filesystem::create_directories(folder);
        if (withStore)
            writeSampleStore(folder);
        ::chmod(parent.path().c_str(), 0755);
        ::chmod(folder.c_str(), 0555);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            ::chmod(entry.path().c_str(), 0444);
        // The check runs in a child process, because a process that has given up root cannot get
        // it back. The child must exit with 0 and its stderr must contain the given words.
        EXPECT_EXIT(std::_Exit(openAsAnotherUser(folder)), ::testing::ExitedWithCode(0), "cannot be written");
        EXPECT_FALSE(anythingMovedAside(folder));
        ::chmod(folder.c_str(), 0755);
        // Gives the rights back, so the store can be opened once more and the files can be cleared
        // away.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            ::chmod(entry.path().c_str(), 0644);
        if (withStore) {
            auto store = openStore(folder);
            ASSERT_TRUE(store);
            // The refused attempt has not cost any entry.
            expectSampleValues(*store);
        }
    }
}
