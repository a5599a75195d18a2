#include "engine/platform/SqliteKeyValueStore.h"

#include "engine/core/Assert.h"
#include "engine/platform/ValueCodec.h"

#include <ctime>
#include <system_error>

#include <sqlite3.h>

namespace engine {
namespace {

constexpr int LAYOUT_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 2000;

struct SqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabasePtr = std::unique_ptr<sqlite3, SqliteClose>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

// Why an open failed: a damaged file is moved aside, anything else is left alone and reported.
enum class Failure { Damaged, Environment };

struct OpenFailure {
    Failure kind;
    std::string message;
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
    return {classify(code), describe(db, code)};
}

// Runs a statement that may return rows; the first column of the first row is returned.
std::optional<std::string> firstText(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementPtr statement(raw);
    if (code != SQLITE_OK)
        return std::nullopt;
    code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        std::string value = text ? text : "";
        while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        }
        if (code == SQLITE_DONE)
            code = SQLITE_OK;
        return value;
    }
    if (code == SQLITE_DONE)
        code = SQLITE_OK;
    return code == SQLITE_OK ? std::optional<std::string>("") : std::nullopt;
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

} // namespace

struct SqliteKeyValueStore::Handles {
    DatabasePtr db;
    StatementPtr upsert;
    StatementPtr erase;
};

namespace {

struct OpenedFile {
    std::unique_ptr<SqliteKeyValueStore::Handles> handles;
    ValueRecord values;
};

std::variant<OpenedFile, OpenFailure> openFile(const std::filesystem::path& path) {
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
    if (code = sqlite3_exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        code != SQLITE_OK)
        return failure(db.get(), code);

    // Checks come before anything that writes, so a file that fails them is moved aside as it was.
    auto check = firstText(db.get(), "PRAGMA quick_check", code);
    if (code != SQLITE_OK)
        return failure(db.get(), code);
    if (check != "ok")
        return OpenFailure{Failure::Damaged, "integrity check failed: " + *check};

    auto version = firstText(db.get(), "PRAGMA user_version", code);
    if (code != SQLITE_OK)
        return failure(db.get(), code);
    bool isNew = *version == "0";
    if (isNew) {
        auto tables = firstText(db.get(), "SELECT count(*) FROM sqlite_schema", code);
        if (code != SQLITE_OK)
            return failure(db.get(), code);
        if (tables != "0")
            return OpenFailure{Failure::Damaged, "a database of another program"};
    } else if (*version != std::to_string(LAYOUT_VERSION)) {
        // A newer program wrote it: keep it untouched for that program rather than discard it.
        return OpenFailure{Failure::Environment,
                           "written in layout " + *version + ", which this version cannot read"};
    }

    ValueRecord values;
    if (!isNew) {
        sqlite3_stmt* rawSelect = nullptr;
        code = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM entries", -1, &rawSelect, nullptr);
        StatementPtr select(rawSelect);
        if (code != SQLITE_OK)
            return failure(db.get(), code);
        while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
            auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
            auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(select.get(), 1));
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1));
            auto value = decodeValue(std::span<const std::uint8_t>(blob, size));
            if (!key || !value)
                return OpenFailure{Failure::Damaged,
                                   "entry \"" + std::string(key ? key : "") + "\" cannot be decoded"};
            values.insert_or_assign(key, std::move(*value));
        }
        if (code != SQLITE_DONE)
            return failure(db.get(), code);
    }

    auto mode = firstText(db.get(), "PRAGMA journal_mode=WAL", code);
    if (code != SQLITE_OK)
        return failure(db.get(), code);
    if (mode != "wal")
        return OpenFailure{Failure::Environment, "cannot use a write-ahead log (journal mode " + *mode + ")"};
    if (code = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        code != SQLITE_OK)
        return failure(db.get(), code);
    if (isNew) {
        code = sqlite3_exec(
            db.get(),
            "BEGIN IMMEDIATE;"
            "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
            "PRAGMA user_version=1;"
            "COMMIT;",
            nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            return failure(db.get(), code);
    }

    auto handles = std::make_unique<SqliteKeyValueStore::Handles>();
    sqlite3_stmt* rawUpsert = nullptr;
    code = sqlite3_prepare_v3(db.get(),
                              "INSERT INTO entries(key, value) VALUES(?1, ?2)"
                              " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &rawUpsert, nullptr);
    handles->upsert.reset(rawUpsert);
    if (code != SQLITE_OK)
        return failure(db.get(), code);
    sqlite3_stmt* rawErase = nullptr;
    code = sqlite3_prepare_v3(db.get(), "DELETE FROM entries WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                              &rawErase, nullptr);
    handles->erase.reset(rawErase);
    if (code != SQLITE_OK)
        return failure(db.get(), code);
    handles->db = std::move(db);
    return OpenedFile{std::move(handles), std::move(values)};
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

} // namespace

Result<SqliteKeyValueStore::Opened> SqliteKeyValueStore::open(const std::filesystem::path& dataFolder,
                                                              std::string_view name,
                                                              std::chrono::system_clock::time_point now) {
    ENGINE_ASSERT(!name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..",
                  "store name must be a plain file name");
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error)
        return Error{dataFolder.string() + ": cannot create data folder: " + error.message()};
    auto path = dataFolder / (std::string(name) + ".db");

    // Only an existing file can be damaged; failing to create one is the folder's fault.
    bool existed = std::filesystem::exists(path, error) || error;
    auto first = openFile(path);
    if (auto* opened = std::get_if<OpenedFile>(&first)) {
        return Opened{std::unique_ptr<SqliteKeyValueStore>(new SqliteKeyValueStore(
                          path, std::move(opened->handles), std::move(opened->values))),
                      std::nullopt};
    }
    auto problem = std::get<OpenFailure>(first);
    if (problem.kind == Failure::Environment || !existed)
        return Error{path.string() + ": " + problem.message};

    auto movedTo = moveAside(path, now);
    if (!movedTo)
        return movedTo.error();
    auto fresh = openFile(path);
    if (auto* failed = std::get_if<OpenFailure>(&fresh))
        return Error{path.string() + ": cannot create a fresh store: " + failed->message};
    auto& opened = std::get<OpenedFile>(fresh);
    return Opened{std::unique_ptr<SqliteKeyValueStore>(
                      new SqliteKeyValueStore(path, std::move(opened.handles), std::move(opened.values))),
                  Recovery{*movedTo, problem.message}};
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

Status SqliteKeyValueStore::set(std::string_view key, const Value& value) {
    if (value.isNull())
        return remove(key);
    auto bytes = encodeValue(value);
    sqlite3_stmt* statement = _handles->upsert.get();
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(statement, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code != SQLITE_DONE)
        return Error{_path.string() + ": cannot store \"" + std::string(key) +
                     "\": " + describe(_handles->db.get(), code)};
    _values.insert_or_assign(std::string(key), value);
    return {};
}

Status SqliteKeyValueStore::remove(std::string_view key) {
    sqlite3_stmt* statement = _handles->erase.get();
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code != SQLITE_DONE)
        return Error{_path.string() + ": cannot remove \"" + std::string(key) +
                     "\": " + describe(_handles->db.get(), code)};
    if (auto it = _values.find(key); it != _values.end())
        _values.erase(it);
    return {};
}

Status SqliteKeyValueStore::flush() {
    // Every set has been committed with a full sync already; this only proves the file still
    // takes writes, by checkpointing the log into the database.
    int code =
        sqlite3_wal_checkpoint_v2(_handles->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (code != SQLITE_OK)
        return Error{_path.string() + ": " + describe(_handles->db.get(), code)};
    return {};
}

} // namespace engine
