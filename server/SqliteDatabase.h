// SQLite backend of Database: one file in WAL mode, every commit synced before it returns.
#pragma once

#include "server/Database.h"

#include <filesystem>

namespace server {

[[nodiscard]] Result<std::unique_ptr<Database>> openSqliteDatabase(const std::filesystem::path& file,
                                                                   int connectionCount = 4);

} // namespace server
