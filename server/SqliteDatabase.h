// SQLite backend of Database: one file in WAL mode, every commit synced before it returns. One
// writer connection takes every write in turn; readers have connections of their own, so reads
// never wait for a write.
#pragma once

#include "server/Database.h"

#include <chrono>
#include <filesystem>

namespace server {

struct SqliteOptions {
    int readers = 8;
    // How long a statement waits for a lock held by another program before it is refused 503.
    std::chrono::milliseconds busyTimeout{2000};
};

[[nodiscard]] Result<std::unique_ptr<Database>> openSqliteDatabase(const std::filesystem::path& file,
                                                                   const SqliteOptions& options = {});

} // namespace server
