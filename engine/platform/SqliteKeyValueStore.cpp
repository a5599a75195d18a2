#include "engine/platform/SqliteKeyValueStore.h"

#include "engine/core/Assert.h"
#include "engine/platform/ValueCodec.h"

#include <charconv>
#include <ctime>
#include <system_error>
#include <unistd.h>

#include <sqlite3.h>

namespace engine {
namespace {

constexpr int LAYOUT_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 2000;
// The log is checkpointed once it holds this many pages, and is given room for them and for one
// more transaction of up to LOG_SPARE_PAGES, so that commits never grow it.
constexpr int CHECKPOINT_PAGES = 400;
constexpr int LOG_SPARE_PAGES = 100;
constexpr int LOG_HEADER_BYTES = 32;
constexpr int LOG_FRAME_HEADER_BYTES = 24;

struct SqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct SqliteValueFree {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using DatabasePtr = std::unique_ptr<sqlite3, SqliteClose>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;
using SqliteValuePtr = std::unique_ptr<sqlite3_value, SqliteValueFree>;

using OpenProblem = SqliteKeyValueStore::OpenProblem;

// Why an open failed: a damaged file is moved aside, anything else is left alone and reported.
enum class Failure { Damaged, Environment };

struct OpenFailure {
    Failure kind;
    std::string message;
    int code = SQLITE_OK; // the SQLite result that failed, if one did
    OpenProblem problem = OpenProblem::Other;
};

Failure classify(int code) {
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
        return Failure::Environment;
    default:
        return Failure::Damaged;
    }
}

std::string describe(sqlite3* db, int code) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return message ? message : sqlite3_errstr(code);
}

OpenFailure failure(sqlite3* db, int code) {
    return {classify(code), describe(db, code), code};
}

StatementPtr prepare(sqlite3* db, const char* sql, int& code, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    return StatementPtr(raw);
}

// Runs a statement that may return rows; the first column of the first row is returned.
std::optional<std::string> firstText(sqlite3* db, const char* sql, int& code) {
    StatementPtr statement = prepare(db, sql, code);
    if (code != SQLITE_OK)
        return std::nullopt;
    std::string value;
    if ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        value = text ? text : "";
        while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        }
    }
    if (code != SQLITE_DONE)
        return std::nullopt;
    code = SQLITE_OK;
    return value;
}

std::optional<OpenFailure> execute(sqlite3* db, const char* sql) {
    if (int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); code != SQLITE_OK)
        return failure(db, code);
    return std::nullopt;
}

std::string utcStamp(std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

const char* const SIDE_FILES[] = {"-wal", "-shm", "-journal"};

// Opens the connection and takes the file's lock; nothing is read or written yet.
Result<DatabasePtr, OpenFailure> connect(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DatabasePtr db(raw);
    if (code != SQLITE_OK)
        return failure(db.get(), code);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
    // The file may come from anywhere (a restored backup, a damaged copy): never run its triggers
    // or views with side effects, and refuse writes that could corrupt it further.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // The values are cached in memory, so no second connection may write behind our back: the
    // file stays locked while open, and a second opener gets "busy" (and leaves the file alone).
    // Before WAL is entered, this also keeps the log's index in memory instead of a -shm file.
    if (auto failed = execute(db.get(), "PRAGMA locking_mode=EXCLUSIVE"))
        return *failed;
    return db;
}

// Whether the file is a sound store of this layout; true when it is empty and new.
Result<bool, OpenFailure> checkLayout(sqlite3* db) {
    int code = SQLITE_OK;
    auto check = firstText(db, "PRAGMA quick_check", code);
    if (!check)
        return failure(db, code);
    if (check != "ok")
        return OpenFailure{Failure::Damaged, "integrity check failed: " + *check};

    auto version = firstText(db, "PRAGMA user_version", code);
    if (!version)
        return failure(db, code);
    if (*version == std::to_string(LAYOUT_VERSION))
        return false;
    if (*version != "0")
        // A newer program wrote it: keep it untouched for that program rather than discard it.
        return OpenFailure{Failure::Environment,
                           "written in layout " + *version + ", which this version cannot read", SQLITE_OK,
                           OpenProblem::NewerLayout};
    auto tables = firstText(db, "SELECT count(*) FROM sqlite_schema", code);
    if (!tables)
        return failure(db, code);
    if (tables != "0")
        return OpenFailure{Failure::Damaged, "a database of another program"};
    return true;
}

// An entry that could not be read, with its key exactly as stored so it can be moved.
struct BadEntry {
    SqliteValuePtr key;
    std::string name; // the key as text, for the report
    std::string problem;
};

struct Entries {
    ValueRecord values;
    std::vector<BadEntry> bad;
};

std::string keyName(sqlite3_stmt* select) {
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select, 0));
    if (sqlite3_column_type(select, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        return std::string(text, size);
    }
    return "(a key of " + std::to_string(size) + " bytes that is not text)";
}

// Every entry that decodes goes into the values; the others are listed to be set aside.
Result<Entries, OpenFailure> readEntries(sqlite3* db) {
    int code = SQLITE_OK;
    StatementPtr select = prepare(db, "SELECT key, value FROM entries", code);
    if (code != SQLITE_OK)
        return failure(db, code);
    Entries entries;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        const bool isTextKey = sqlite3_column_type(select.get(), 0) == SQLITE_TEXT;
        std::optional<Value> value;
        if (sqlite3_column_type(select.get(), 1) == SQLITE_BLOB) {
            auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(select.get(), 1));
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1));
            value = decodeValue(std::span<const std::uint8_t>(blob, size));
        }
        if (isTextKey && value) {
            entries.values.insert_or_assign(keyName(select.get()), std::move(*value));
            continue;
        }
        SqliteValuePtr key(sqlite3_value_dup(sqlite3_column_value(select.get(), 0)));
        if (!key)
            return failure(db, SQLITE_NOMEM);
        entries.bad.push_back({std::move(key), keyName(select.get()),
                               isTextKey ? "its value cannot be decoded" : "its key is not text"});
    }
    if (code != SQLITE_DONE)
        return failure(db, code);
    return entries;
}

// Gives the log its full size now, so that commits overwrite space it already has. Only speed
// depends on it: a log that cannot be given room grows as it is written.
void reserveLogSpace(sqlite3* db) {
    int code = SQLITE_OK;
    auto pageSize = firstText(db, "PRAGMA page_size", code);
    sqlite3_file* log = nullptr;
    if (!pageSize || sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
        !log || !log->pMethods)
        return;
    int page = 0;
    std::from_chars(pageSize->data(), pageSize->data() + pageSize->size(), page);
    int bytes = LOG_HEADER_BYTES + (CHECKPOINT_PAGES + LOG_SPARE_PAGES) * (page + LOG_FRAME_HEADER_BYTES);
    sqlite3_int64 hint = bytes;
    // The chunk size makes the size hint allocate the blocks (it is ignored without one).
    (void)log->pMethods->xFileControl(log, SQLITE_FCNTL_CHUNK_SIZE, &bytes);
    (void)log->pMethods->xFileControl(log, SQLITE_FCNTL_SIZE_HINT, &hint);
}

std::optional<OpenFailure> useWriteAheadLog(sqlite3* db) {
    int code = SQLITE_OK;
    auto mode = firstText(db, "PRAGMA journal_mode=WAL", code);
    if (!mode)
        return failure(db, code);
    if (mode != "wal")
        return OpenFailure{Failure::Environment, "cannot use a write-ahead log (journal mode " + *mode + ")"};
    if (auto failed = execute(db, "PRAGMA synchronous=FULL"))
        return failed;
    const std::string checkpoint = "PRAGMA wal_autocheckpoint=" + std::to_string(CHECKPOINT_PAGES);
    if (auto failed = execute(db, checkpoint.c_str()))
        return failed;
    // Kept at its size when the store closes, so the room given to it is given once.
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    return std::nullopt;
}

std::optional<OpenFailure> createLayout(sqlite3* db) {
    return execute(db,
                   "BEGIN IMMEDIATE;"
                   "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
                   "PRAGMA user_version=1;"
                   "COMMIT;");
}

// Moves the bad entries into the side table in one transaction; false when that failed and they
// stayed where they were (unread, and replaced only when the program writes their keys).
bool setAside(sqlite3* db, const std::vector<BadEntry>& bad, std::chrono::system_clock::time_point now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    int code = SQLITE_OK;
    if (execute(db, "BEGIN IMMEDIATE;"
                    "CREATE TABLE IF NOT EXISTS set_aside (key, value, problem TEXT NOT NULL,"
                    " set_aside_at INTEGER NOT NULL);"))
        return false;
    StatementPtr copy = prepare(db,
                                "INSERT INTO set_aside(key, value, problem, set_aside_at)"
                                " SELECT key, value, ?2, ?3 FROM entries WHERE key IS ?1",
                                code);
    StatementPtr erase =
        code == SQLITE_OK ? prepare(db, "DELETE FROM entries WHERE key IS ?1", code) : nullptr;
    bool moved = code == SQLITE_OK;
    for (std::size_t i = 0; moved && i < bad.size(); ++i) {
        sqlite3_bind_value(copy.get(), 1, bad[i].key.get());
        sqlite3_bind_text(copy.get(), 2, bad[i].problem.data(), static_cast<int>(bad[i].problem.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(copy.get(), 3, seconds);
        sqlite3_bind_value(erase.get(), 1, bad[i].key.get());
        moved = sqlite3_step(copy.get()) == SQLITE_DONE && sqlite3_step(erase.get()) == SQLITE_DONE;
        sqlite3_reset(copy.get());
        sqlite3_reset(erase.get());
    }
    copy.reset();
    erase.reset();
    if (moved && !execute(db, "COMMIT"))
        return true;
    if (!sqlite3_get_autocommit(db))
        (void)execute(db, "ROLLBACK");
    return false;
}

} // namespace

struct SqliteKeyValueStore::Handles {
    DatabasePtr db;
    StatementPtr upsert;
    StatementPtr erase;
    StatementPtr begin;
    StatementPtr commit;
    StatementPtr rollback;
};

namespace {

Result<std::unique_ptr<SqliteKeyValueStore::Handles>, OpenFailure> prepareStatements(DatabasePtr db) {
    auto handles = std::make_unique<SqliteKeyValueStore::Handles>();
    int code = SQLITE_OK;
    const auto persistent = static_cast<unsigned>(SQLITE_PREPARE_PERSISTENT);
    struct Wanted {
        StatementPtr& statement;
        const char* sql;
    };
    const Wanted wanted[] = {
        {handles->upsert, "INSERT INTO entries(key, value) VALUES(?1, ?2)"
                          " ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {handles->erase, "DELETE FROM entries WHERE key = ?1"},
        {handles->begin, "BEGIN IMMEDIATE"},
        {handles->commit, "COMMIT"},
        {handles->rollback, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : wanted) {
        statement = prepare(db.get(), sql, code, persistent);
        if (code != SQLITE_OK)
            return failure(db.get(), code);
    }
    handles->db = std::move(db);
    return handles;
}

struct OpenedFile {
    std::unique_ptr<SqliteKeyValueStore::Handles> handles;
    ValueRecord values;
    std::vector<std::string> badKeys;
    bool badKeysMoved = false;
};

// Checks come before anything that writes, so a file that fails them is moved aside as it was.
Result<OpenedFile, OpenFailure> openFile(const std::filesystem::path& path,
                                         std::chrono::system_clock::time_point now) {
    auto db = connect(path);
    if (!db)
        return db.error();
    auto isNew = checkLayout(db->get());
    if (!isNew)
        return isNew.error();
    Entries entries;
    if (!*isNew) {
        auto read = readEntries(db->get());
        if (!read)
            return read.error();
        entries = std::move(*read);
    }
    if (auto failed = useWriteAheadLog(db->get()))
        return *failed;
    if (*isNew) {
        if (auto failed = createLayout(db->get()))
            return *failed;
    }
    OpenedFile opened;
    for (const auto& bad : entries.bad)
        opened.badKeys.push_back(bad.name);
    opened.badKeysMoved = !entries.bad.empty() && setAside(db->get(), entries.bad, now);
    reserveLogSpace(db->get());
    auto handles = prepareStatements(std::move(*db));
    if (!handles)
        return handles.error();
    opened.handles = std::move(*handles);
    opened.values = std::move(entries.values);
    return opened;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
    auto copy = path;
    copy += suffix;
    return copy;
}

// Renames the database and its side files to one dated name; a second move in the same second
// gets a counter, so no earlier broken copy is overwritten.
Result<std::filesystem::path> moveAside(const std::filesystem::path& path,
                                        std::chrono::system_clock::time_point now) {
    auto base = withSuffix(path, ".broken-" + utcStamp(now));
    auto target = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(target, error) || error; ++n) {
        if (error)
            return Error{target.string() + ": " + error.message()};
        target = withSuffix(base, std::string("-").append(std::to_string(n)));
    }
    std::filesystem::rename(path, target, error);
    if (error)
        return Error{path.string() + ": cannot move aside: " + error.message()};
    // A stale log left beside a fresh database would be replayed into it: the side files
    // belong to the broken copy and go with it.
    for (const char* side : SIDE_FILES) {
        auto from = withSuffix(path, side);
        if (!std::filesystem::exists(from, error))
            continue;
        std::filesystem::rename(from, withSuffix(target, side), error);
        if (error)
            return Error{from.string() + ": cannot move aside: " + error.message()};
    }
    return target;
}

bool isWritable(const std::filesystem::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

bool isAccessible(const std::filesystem::path& path) {
    return ::access(path.c_str(), R_OK | W_OK) == 0;
}

// Turns a failure that is not the file's fault into what the learner can do about it.
SqliteKeyValueStore::OpenError explain(const std::filesystem::path& folder, const std::filesystem::path& path,
                                       const OpenFailure& failed) {
    if (failed.problem == OpenProblem::NewerLayout)
        return {OpenProblem::NewerLayout,
                path.string() + " was " + failed.message + "; it is left as it is for a newer version"};
    const std::string detail = " (" + failed.message + ")";
    switch (failed.code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {OpenProblem::Busy, path.string() + " is in use by another copy of the program" + detail +
                                       "; close that copy and start again"};
    case SQLITE_FULL:
        return {OpenProblem::Full, "the disk holding " + folder.string() + " is full" + detail +
                                       "; free some space and start again"};
    default:
        break;
    }
    std::error_code error;
    const bool fileExists = std::filesystem::exists(path, error);
    if (!isWritable(folder))
        return {OpenProblem::CannotWrite, "the folder " + folder.string() + " cannot be written" + detail +
                                              "; allow writing there or use another data folder"};
    if (fileExists && !isWritable(path))
        return {OpenProblem::CannotWrite, path.string() + " cannot be written" + detail +
                                              "; allow writing it or use another data folder"};
    return {OpenProblem::Other, path.string() + ": " + failed.message};
}

} // namespace

Result<SqliteKeyValueStore::Opened, SqliteKeyValueStore::OpenError>
SqliteKeyValueStore::open(const std::filesystem::path& dataFolder, std::string_view name,
                          std::chrono::system_clock::time_point now) {
    ENGINE_ASSERT(!name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..",
                  "store name must be a plain file name");
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error)
        return explain(dataFolder, dataFolder, OpenFailure{Failure::Environment, error.message()});
    auto path = dataFolder / (std::string(name) + ".db");

    // Only an existing file can be damaged; failing to create one is the folder's fault.
    bool existed = std::filesystem::exists(path, error) || error;
    auto first = openFile(path, now);
    if (first) {
        std::optional<Recovery> recovery;
        if (!first->badKeys.empty())
            recovery = Recovery{Recovery::Kind::EntriesSetAside, path,
                                first->badKeysMoved ? SET_ASIDE_TABLE : "entries", first->badKeys,
                                "entries that cannot be read"};
        return Opened{std::unique_ptr<SqliteKeyValueStore>(
                          new SqliteKeyValueStore(path, std::move(first->handles), std::move(first->values))),
                      std::move(recovery)};
    }
    const OpenFailure& problem = first.error();
    // A file we may not read or write is not known to be damaged (SQLite says "cannot open").
    if (problem.kind == Failure::Environment || !existed || !isAccessible(path))
        return explain(dataFolder, path, problem);

    auto movedTo = moveAside(path, now);
    if (!movedTo)
        return explain(dataFolder, path, OpenFailure{Failure::Environment, movedTo.error().message});
    auto fresh = openFile(path, now);
    if (!fresh)
        return explain(dataFolder, path, fresh.error());
    return Opened{std::unique_ptr<SqliteKeyValueStore>(
                      new SqliteKeyValueStore(path, std::move(fresh->handles), std::move(fresh->values))),
                  Recovery{Recovery::Kind::FileMovedAside, *movedTo, "", {}, problem.message}};
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path path, std::unique_ptr<Handles> handles,
                                         ValueRecord values)
    : _path(std::move(path))
    , _handles(std::move(handles))
    , _values(std::move(values)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // Statements first: closing the database with live statements would leave it open.
    _handles->upsert.reset();
    _handles->erase.reset();
    _handles->begin.reset();
    _handles->commit.reset();
    _handles->rollback.reset();
}

Value SqliteKeyValueStore::get(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? Value() : it->second;
}

bool SqliteKeyValueStore::contains(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::vector<std::string> SqliteKeyValueStore::keys() const {
    std::vector<std::string> out;
    out.reserve(_values.size());
    for (const auto& [key, value] : _values)
        out.push_back(key);
    return out;
}

namespace {

// Steps a persistent statement once and leaves it ready for the next use.
int stepOnce(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

} // namespace

Status SqliteKeyValueStore::runWrites(const WriteBatch& batch) {
    for (const auto& [key, value] : batch.writes()) {
        sqlite3_stmt* statement = value.isNull() ? _handles->erase.get() : _handles->upsert.get();
        const std::string bytes = value.isNull() ? std::string() : encodeValue(value);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (!value.isNull())
            sqlite3_bind_blob(statement, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        if (int code = stepOnce(statement); code != SQLITE_DONE)
            return Error{_path.string() + ": cannot store \"" + key +
                         "\": " + describe(_handles->db.get(), code)};
    }
    return {};
}

Status SqliteKeyValueStore::write(WriteBatch batch) {
    if (batch.empty())
        return {};
    // A single statement is its own transaction; several are wrapped in one.
    const bool several = batch.writes().size() > 1;
    sqlite3* db = _handles->db.get();
    if (several) {
        if (int code = stepOnce(_handles->begin.get()); code != SQLITE_DONE)
            return Error{_path.string() + ": cannot begin a write: " + describe(db, code)};
    }
    Status written = runWrites(batch);
    if (written && several) {
        if (int code = stepOnce(_handles->commit.get()); code != SQLITE_DONE)
            written = Error{_path.string() + ": cannot commit: " + describe(db, code)};
    }
    if (!written) {
        // SQLite may have rolled back already (on a full disk, for one).
        if (!sqlite3_get_autocommit(db))
            (void)stepOnce(_handles->rollback.get());
        return written;
    }
    for (auto& [key, value] : std::move(batch).takeWrites()) {
        if (value.isNull())
            _values.erase(key);
        else
            _values.insert_or_assign(std::move(key), std::move(value));
    }
    return {};
}

Status SqliteKeyValueStore::flush() {
    // Every write has been committed with a full sync already; this only proves the file still
    // takes writes, by checkpointing the log into the database.
    int code =
        sqlite3_wal_checkpoint_v2(_handles->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (code != SQLITE_OK)
        return Error{_path.string() + ": " + describe(_handles->db.get(), code)};
    return {};
}

} // namespace engine
