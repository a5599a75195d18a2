// SqliteKeyValueStore: the real KeyValueStore, one SQLite file "<name>.db" in the data folder.
//
// Layout: table `entries(key TEXT PRIMARY KEY, value BLOB)`; each value is the byte form of
// ValueCodec.h; `PRAGMA user_version` is the layout's version (1). An entry that does not decode
// is moved, exactly as it was, into `set_aside(key, value, problem, set_aside_at)`, a table made
// when first needed (a program that does not know it reads `entries` as before). Every write()
// is one transaction, committed with synchronous=FULL.
//
// Journal: WAL. With synchronous=FULL a WAL commit is one append and one fsync of the log,
// where a rollback journal needs several fsyncs (journal, database, journal removal) for the
// same guarantee; both survive a killed process and a power cut, WAL does it with one fsync.
// The log (-wal) is given its full size once and kept between runs, and checkpoints come before
// it outgrows that size: a commit then overwrites space the file already has, so its fsync
// carries the data alone. A log that grows with every commit makes each fsync write the new
// file size too, which costs about as much again.
//
// The file is locked for as long as the store is open (exclusive locking mode): a second
// opener, such as a second copy of the program, fails with a "busy" error.
//
// All values are read into memory when the store opens (the record is small), so get() is a
// map lookup and every stored value has been decoded once, which is also the corruption check.
#pragma once

#include "engine/platform/KeyValueStore.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
public:
    static constexpr const char* SET_ASIDE_TABLE = "set_aside";

    // What was unreadable when the store opened, and where the unreadable part was kept.
    struct Recovery {
        enum class Kind {
            FileMovedAside,  // nothing was readable: the file (with its -wal) moved to `copy`
            EntriesSetAside, // `keys` did not decode: kept in table `table` of `copy`, this store
        };
        Kind kind = Kind::FileMovedAside;
        std::filesystem::path copy;
        std::string table;             // EntriesSetAside: SET_ASIDE_TABLE, or "entries" when
                                       // moving them failed and they stayed where they were
        std::vector<std::string> keys; // EntriesSetAside: the entries kept aside
        std::string problem;           // what was wrong, in words
    };

    struct Opened {
        std::unique_ptr<SqliteKeyValueStore> store;
        std::optional<Recovery> recovery;
    };

    // Why a store could not be opened at all; each asks something else of the learner.
    enum class OpenProblem {
        Busy,        // another process holds the file
        CannotWrite, // the folder or the file cannot be written
        Full,        // no space left
        NewerLayout, // written by a newer program; left untouched for it
        Other,
    };
    struct OpenError {
        OpenProblem problem = OpenProblem::Other;
        std::string message; // names the file, the problem and what would mend it
    };

    // Opens or creates dataFolder/<name>.db, creating the folder if needed. Entries that do not
    // decode are set aside (Recovery::EntriesSetAside) and every other entry is kept. A file that
    // is not a readable store of this layout at all is renamed to
    // "<name>.db.broken-YYYYMMDDTHHMMSSZ" (UTC of `now`) and a fresh store starts. Fails without
    // touching the file when it is busy, newer, or the folder cannot be written.
    [[nodiscard]] static Result<Opened, OpenError>
    open(const std::filesystem::path& dataFolder, std::string_view name,
         std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;
    ~SqliteKeyValueStore() override;

    [[nodiscard]] Value get(std::string_view key) const override;
    [[nodiscard]] bool contains(std::string_view key) const override;
    [[nodiscard]] std::vector<std::string> keys() const override;
    Status write(WriteBatch batch) override;
    Status flush() override;

    [[nodiscard]] const std::filesystem::path& path() const { return _path; }

    struct Handles; // SQLite handles, defined in the .cpp

private:
    SqliteKeyValueStore(std::filesystem::path path, std::unique_ptr<Handles> handles, ValueRecord values);

    [[nodiscard]] Status runWrites(const WriteBatch& batch);

    std::filesystem::path _path;
    std::unique_ptr<Handles> _handles;
    ValueRecord _values;
};

} // namespace engine
