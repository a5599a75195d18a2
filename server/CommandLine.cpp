#include "server/CommandLine.h"

#include <charconv>

namespace server {
namespace {

using engine::Error;
using engine::Result;

Result<Options> parseListen(Options options, std::string_view value) {
    const std::size_t colon = value.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return Error{"--listen: expected HOST:PORT, got '" + std::string(value) + "'"};
    int port = -1;
    const std::string_view portText = value.substr(colon + 1);
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 0 || port > 65535)
        return Error{"--listen: port must be 0 to 65535, got '" + std::string(portText) + "'"};
    std::string_view host = value.substr(0, colon);
    // "[::1]:8080": the brackets only separate an IPv6 address from the port.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    options.host = std::string(host);
    options.port = port;
    return options;
}

} // namespace

std::string usage() {
    return "usage: ov-grammar-server [--listen HOST:PORT] (--data DIR | --postgres CONNINFO)\n"
           "       ov-grammar-server add-portal-user ID (--data DIR | --postgres CONNINFO)\n"
           "       ov-grammar-server --help\n"
           "\n"
           "Serves the grammar app's server protocol, its profile pictures and the portal login.\n"
           "  --listen HOST:PORT   address to serve on (default 127.0.0.1:8080); port 0 picks a free\n"
           "                       port. The port is printed on the first line of standard output.\n"
           "  --data DIR           keep everything in DIR: grammar.db (SQLite) and user_pic/\n"
           "  --postgres CONNINFO  keep everything in PostgreSQL (libpq connection string; give the\n"
           "                       password through PGPASSWORD or ~/.pgpass, not on the command line)\n"
           "  add-portal-user ID   create or replace a portal account; the password is read from\n"
           "                       the first line of standard input\n"
           "SIGTERM or SIGINT stops the server after the requests in progress.\n";
}

Result<Options> parseCommandLine(std::span<const std::string_view> args) {
    Options options;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "add-portal-user") {
        if (args.size() < 2 || args[1].starts_with("--"))
            return Error{"add-portal-user: missing ID"};
        options.command = Command::AddPortalUser;
        options.portalId = std::string(args[1]);
        i = 2;
    }
    for (; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.command = Command::Help;
            return options;
        }
        if (arg != "--listen" && arg != "--data" && arg != "--postgres")
            return Error{"unknown argument '" + std::string(arg) + "'"};
        if (i + 1 >= args.size())
            return Error{std::string(arg) + ": missing value"};
        const std::string_view value = args[++i];
        if (arg == "--listen") {
            auto parsed = parseListen(std::move(options), value);
            if (!parsed)
                return parsed;
            options = std::move(*parsed);
        } else if (arg == "--data") {
            options.dataDir = std::filesystem::path(value);
        } else {
            options.conninfo = std::string(value);
        }
    }
    if (options.dataDir.has_value() == options.conninfo.has_value())
        return Error{"give exactly one of --data DIR and --postgres CONNINFO"};
    return options;
}

} // namespace server
