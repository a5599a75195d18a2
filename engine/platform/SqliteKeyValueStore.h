// SqliteKeyValueStore: the real KeyValueStore, one SQLite file "<name>.db" in the data folder.
//
// Layout: one table `entries(key TEXT PRIMARY KEY, value BLOB)`; each value is the byte form of
// ValueCodec.h; `PRAGMA user_version` is the layout's version (1). Every set() is a single
// autocommitted statement, i.e. one committed transaction, with synchronous=FULL.
//
// Journal: WAL. With synchronous=FULL a WAL commit is one append and one fsync of the log,
// where a rollback journal needs several fsyncs (journal, database, journal removal) for the
// same guarantee; both survive a killed process and a power cut, WAL does it with one fsync.
// The price is a side file (-wal) that travels with the database.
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
    // What happened to a file that could not be opened: it was moved aside (with its -wal and
    // -shm files) and a fresh store started in its place.
    struct Recovery {
        std::filesystem::path movedTo;
        std::string problem; // what was wrong with it, for the learner-facing report
    };

    struct Opened {
        std::unique_ptr<SqliteKeyValueStore> store;
        std::optional<Recovery> recovery; // set when the old file was moved aside
    };

    // Opens or creates dataFolder/<name>.db, creating the folder if needed. A file that is not a
    // readable store of this layout is renamed to "<name>.db.broken-YYYYMMDDTHHMMSSZ" (UTC of
    // `now`) and reported in Opened::recovery. Fails without touching the file when it is only
    // busy (another process holds it) or the folder cannot be written.
    [[nodiscard]] static Result<Opened>
    open(const std::filesystem::path& dataFolder, std::string_view name,
         std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;
    ~SqliteKeyValueStore() override;

    [[nodiscard]] Value get(std::string_view key) const override;
    [[nodiscard]] bool contains(std::string_view key) const override;
    [[nodiscard]] std::vector<std::string> keys() const override;
    Status set(std::string_view key, const Value& value) override;
    Status remove(std::string_view key) override;
    Status flush() override;

    [[nodiscard]] const std::filesystem::path& path() const { return _path; }

    struct Handles; // SQLite handles, defined in the .cpp

private:
    SqliteKeyValueStore(std::filesystem::path path, std::unique_ptr<Handles> handles, ValueRecord values);

    std::filesystem::path _path;
    std::unique_ptr<Handles> _handles;
    ValueRecord _values;
};

} // namespace engine
