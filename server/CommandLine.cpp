/*
 * Turns the argument list into Options, or into an error that says which argument was wrong.
 * parseCommandLine walks the list, checks each name against VALUED_ARGUMENTS and passes it with
 * its value to withValue, which sets the matching field. The options are moved into each step and
 * back out, and the first error ends the parse. The choice between the two stores is checked after
 * the loop, so it does not depend on argument order.
 */
#include "server/CommandLine.h"

#include <algorithm>
#include <charconv>

namespace server {
namespace {

// For "[::1]:8080" the last colon is at index 5, which leaves "[::1]" as the host and "8080" as
// the port. A colon at index 0 means the host is empty, and that is refused.
Result<Options> parseListen(Options options, std::string_view value) {
    const std::size_t colon = value.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return Error{"--listen: expected HOST:PORT, got '" + std::string(value) + "'"};
    int port = -1;
    const std::string_view portText = value.substr(colon + 1);
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character it cannot use, so "80x" parses as 80 and only the
    // test of the end pointer refuses it. An empty port fails through ec, and "-1" parses but
    // falls to the range test.
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 0 || port > 65535)
        return Error{"--listen: port must be 0 to 65535, got '" + std::string(portText) + "'"};
    // The brackets come off only when something stands between them, so a bare "[]" is kept as it
    // is.
    std::string_view host = value.substr(0, colon);
    // "[::1]:8080": the brackets only separate an IPv6 address from the port.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    options.host = std::string(host);
    options.port = port;
    return options;
}

// A whole number from min to max, or the error naming the argument.
Result<long long> number(std::string_view arg, std::string_view value, long long min, long long max) {
    long long parsed = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The end pointer must reach the end of the value, which refuses "10s". A number too large for
    // long long is reported in ec. Both limits are themselves allowed.
    if (ec != std::errc() || end != value.data() + value.size() || parsed < min || parsed > max)
        return Error{std::string(arg) + ": expected a number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", got '" + std::string(value) + "'"};
    return parsed;
}

// Expects a name from VALUED_ARGUMENTS: anything not matched by an earlier branch is treated as
// --idle-timeout. Giving an argument twice keeps the later value, except for --trusted-proxy,
// which adds to a list.
Result<Options> withValue(Options options, std::string_view arg, std::string_view value) {
    // Timeouts are given in seconds and kept in milliseconds, so 10 becomes 10000. The limit of
    // 3600 keeps the product small.
    auto seconds = [](long long n) {
        return std::chrono::milliseconds(n * 1000);
    };
    if (arg == "--listen")
        return parseListen(std::move(options), value);
    if (arg == "--data") {
        options.dataDir = std::filesystem::path(value);
    } else if (arg == "--postgres") {
        options.conninfo = std::string(value);
    } else if (arg == "--audit-log") {
        options.auditLog = std::filesystem::path(value);
    } else if (arg == "--trusted-proxy") {
        options.trustedProxies.emplace_back(value);
    } else {
        // Chooses the range before parsing. Thread counts go up to 64 and timeouts up to an hour,
        // and what remains is the two connection limits. Each range starts at 1, so 0 cannot be
        // used to turn a limit off.
        const auto limits = [&]() -> std::pair<long long, long long> {
            if (arg == "--io-threads" || arg == "--workers")
                return {1, 64};
            if (arg == "--header-timeout" || arg == "--body-timeout" || arg == "--idle-timeout")
                return {1, 3600};
            return {1, 1'000'000};
        }();
        auto n = number(arg, value, limits.first, limits.second);
        if (!n)
            return n.error();
        if (arg == "--io-threads")
            options.ioThreads = static_cast<int>(*n);
        else if (arg == "--workers")
            options.workers = static_cast<int>(*n);
        else if (arg == "--max-connections")
            options.maxConnections = static_cast<std::size_t>(*n);
        else if (arg == "--max-connections-per-address")
            options.maxConnectionsPerAddress = static_cast<std::size_t>(*n);
        else if (arg == "--header-timeout")
            options.headerTimeout = seconds(*n);
        else if (arg == "--body-timeout")
            options.bodyTimeout = seconds(*n);
        else
            options.idleTimeout = seconds(*n);
    }
    return options;
}

// The valued names the parser accepts. A new one needs an entry here and its own branch in
// withValue, or its number would land in the idle timeout.
constexpr std::string_view VALUED_ARGUMENTS[] = {
    "--listen",         "--data",         "--postgres",        "--audit-log",
    "--trusted-proxy",  "--workers",      "--max-connections", "--max-connections-per-address",
    "--header-timeout", "--body-timeout", "--idle-timeout",    "--io-threads"};

} // namespace

// The defaults in this text are written by hand and have to be kept equal to those in Options,
// such as 10 seconds here for the 10'000 milliseconds of headerTimeout.
std::string usage() {
    return "usage: ov-grammar-server [--listen HOST:PORT] (--data DIR | --postgres CONNINFO) [options]\n"
           "       ov-grammar-server add-portal-user ID (--data DIR | --postgres CONNINFO)\n"
           "       ov-grammar-server --help\n"
           "\n"
           "Serves the grammar app's server protocol, its profile pictures and the portal login.\n"
           "  --listen HOST:PORT   address to serve on (default 127.0.0.1:8080); port 0 picks a free\n"
           "                       port. The port is printed on the first line of standard output.\n"
           "  --data DIR           keep everything in DIR: grammar.db (SQLite), user_pic/, audit.log;\n"
           "                       one server at a time uses a folder\n"
           "  --postgres CONNINFO  keep everything in PostgreSQL (libpq connection string; give the\n"
           "                       password through PGPASSWORD or ~/.pgpass, not on the command line);\n"
           "                       several servers may share one database\n"
           "  --audit-log FILE     one line per write: time, client address, path, status, server id\n"
           "                       (default DIR/audit.log with --data; none with --postgres)\n"
           "  --trusted-proxy ADDR a reverse proxy in front: its X-Forwarded-For names the client,\n"
           "                       and its connections are not limited per address (repeatable)\n"
           "  --io-threads N       threads holding the connections (default 2)\n"
           "  --workers N          threads answering requests, each with its own database\n"
           "                       connection (default 8)\n"
           "  --max-connections N  open connections at most (default 10000)\n"
           "  --max-connections-per-address N   from one client address (default 256)\n"
           "  --header-timeout S   a request's head must arrive within S seconds (default 10)\n"
           "  --body-timeout S     a request's body must arrive within S seconds (default 60)\n"
           "  --idle-timeout S     an idle kept-alive connection closes after S seconds (default 30)\n"
           "  add-portal-user ID   create or replace a portal account; the password is read from\n"
           "                       the first line of standard input\n"
           "SIGTERM or SIGINT stops the server after the requests in progress.\n";
}

// The arguments come without the program's name, since a subcommand is looked for at index 0.
Result<Options> parseCommandLine(std::span<const std::string_view> args) {
    Options options;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "add-portal-user") {
        // Something that starts with "--" is taken as the next option and not as an ID, so
        // "add-portal-user --data DIR" reports the missing ID.
        if (args.size() < 2 || args[1].starts_with("--"))
            return Error{"add-portal-user: missing ID"};
        options.command = Command::AddPortalUser;
        options.portalId = std::string(args[1]);
        i = 2;
    }
    for (; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help returns at once, so it needs no store argument. Arguments before it have already
        // been parsed, and an error in one of them comes first.
        if (arg == "--help" || arg == "-h") {
            options.command = Command::Help;
            return options;
        }
        if (std::find(std::begin(VALUED_ARGUMENTS), std::end(VALUED_ARGUMENTS), arg) ==
            std::end(VALUED_ARGUMENTS))
            return Error{"unknown argument '" + std::string(arg) + "'"};
        if (i + 1 >= args.size())
            return Error{std::string(arg) + ": missing value"};
        // The increment steps over the value, so the loop goes on with the next name. options is
        // moved from here until the assignment below refills it.
        auto parsed = withValue(std::move(options), arg, args[++i]);
        if (!parsed)
            return parsed;
        options = std::move(*parsed);
    }
    // The two flags are equal when both stores were given or neither was, and both cases are
    // errors. The rule covers add-portal-user too.
    if (options.dataDir.has_value() == options.conninfo.has_value())
        return Error{"give exactly one of --data DIR and --postgres CONNINFO"};
    return options;
}

} // namespace server
