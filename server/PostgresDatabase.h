// PostgreSQL backend of Database (libpq); every value travels as a separate parameter.
#pragma once

#include "server/Database.h"

namespace server {

[[nodiscard]] Result<std::unique_ptr<Database>> openPostgresDatabase(const std::string& conninfo,
                                                                     int connectionCount = 4);

} // namespace server
