#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

namespace server {
namespace {

struct PgFinish {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct PgClear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgConnPtr = std::unique_ptr<PGconn, PgFinish>;
using PgResultPtr = std::unique_ptr<PGresult, PgClear>;

std::string lastError(PGconn* connection) {
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(PgConnPtr connection)
        : _connection(std::move(connection)) {}

    Result<SqlRows> run(std::string_view sql, const std::vector<SqlValue>& params) override {
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const auto& param : params) {
            if (const auto* number = std::get_if<std::int64_t>(&param))
                texts.push_back(std::to_string(*number));
            else
                texts.push_back(std::get<std::string>(param));
        }
        std::vector<const char*> values;
        for (const auto& text : texts)
            values.push_back(text.c_str());
        const std::string statement(sql);
        PgResultPtr result(PQexecParams(_connection.get(), statement.c_str(), static_cast<int>(values.size()),
                                        nullptr, values.data(), nullptr, nullptr, 0));
        if (!result)
            return Error{"postgres: " + lastError(_connection.get())};
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            std::string message = PQresultErrorMessage(result.get());
            while (!message.empty() && message.back() == '\n')
                message.pop_back();
            // A dropped connection is reopened for the next statement.
            if (PQstatus(_connection.get()) == CONNECTION_BAD)
                PQreset(_connection.get());
            return Error{"postgres: " + message};
        }
        SqlRows rows;
        const int rowCount = PQntuples(result.get());
        const int columns = PQnfields(result.get());
        rows.reserve(static_cast<std::size_t>(rowCount));
        for (int r = 0; r < rowCount; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result.get(), r, c))
                    row.emplace_back(std::nullopt);
                else
                    row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                 static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    PgConnPtr _connection;
};

} // namespace

Result<std::unique_ptr<Database>> openPostgresDatabase(const std::string& conninfo, int connectionCount) {
    std::vector<std::unique_ptr<SqlConnection>> connections;
    for (int i = 0; i < connectionCount; ++i) {
        PgConnPtr connection(PQconnectdb(conninfo.c_str()));
        if (!connection || PQstatus(connection.get()) != CONNECTION_OK)
            return Error{"postgres connection failed: " +
                         (connection ? lastError(connection.get()) : std::string("out of memory"))};
        auto wrapped = std::make_unique<PostgresConnection>(std::move(connection));
        if (auto quiet = wrapped->run("SET client_min_messages TO WARNING", {}); !quiet)
            return quiet.error();
        connections.push_back(std::move(wrapped));
    }
    return std::make_unique<Database>(Dialect::Postgres, std::move(connections));
}

} // namespace server
