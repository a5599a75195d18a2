// PostgreSQL backend of Database (libpq): a connection per worker, statements prepared once per
// connection, every value a separate parameter. A monitor notices an outage, refuses requests
// while it lasts and reconnects with back-off, so serving resumes within a second of the
// database's return.
#pragma once

#include "server/Database.h"

namespace server {

struct PostgresOptions {
    int connections = 8;
};

[[nodiscard]] Result<std::unique_ptr<Database>> openPostgresDatabase(const std::string& conninfo,
                                                                     const PostgresOptions& options = {});

} // namespace server
