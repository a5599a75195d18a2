// ov-grammar-server: the stand-in application server, its picture folder and the portal login.
#include "server/CommandLine.h"
#include "server/Fields.h"
#include "server/GrammarServer.h"
#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"
#include "server/Store.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <pthread.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <sodium.h>

namespace {

using namespace server;

// Counted in bytes, not characters: a password of three-byte UTF-8 characters fits up to 42 of
// them (126 bytes), and 43 make 129.
constexpr std::size_t MAX_PASSWORD_BYTES = 128;
// Descriptors kept back from the connection limit for the database, pictures and logs.
constexpr rlim_t SPARE_DESCRIPTORS = 64;

// What the server keeps open for its whole life besides the store: the data folder's lock.
struct Holdings {
    // -1 means no lock was taken, as with PostgreSQL or for add-portal-user; the destructor then
    // closes nothing.
    int lockFd = -1;
    ~Holdings() {
        // Closing the descriptor gives up the lock. main declares the holdings before the store,
        // so the store is destroyed first and the folder stays locked until its database is
        // closed.
        if (lockFd >= 0)
            ::close(lockFd);
    }
};

// The data folder and the files in it are the server's alone.
Status makeOwnerOnly(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return Error{folder.string() + ": " + ec.message()};
    // Set explicitly because the umask only shapes what is created from now on, not a folder that
    // was already there.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    // SQLite keeps the -wal and -shm files beside the database in WAL mode. Names that do not
    // exist yet are skipped; the umask set in main covers them once they are created.
    for (const char* name : {"grammar.db", "grammar.db-wal", "grammar.db-shm", "audit.log"}) {
        const auto file = folder / name;
        if (std::filesystem::exists(file, ec))
            std::filesystem::permissions(
                file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    }
    if (ec)
        return Error{folder.string() + ": " + ec.message()};
    return {};
}

// A second server on the same folder would serve board pages it does not know are stale.
Status lockDataFolder(const std::filesystem::path& folder, Holdings& holdings) {
    const auto path = folder / "grammar.lock";
    // The descriptor goes straight into the holdings, so it is closed even when the lock below is
    // refused.
    holdings.lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (holdings.lockFd < 0)
        return Error{path.string() + ": " + std::strerror(errno)};
    // LOCK_NB refuses at once instead of waiting for the other server to end. The lock hangs on
    // the open descriptor, not on the file's existence, so a grammar.lock left by a crashed server
    // does not block the next start.
    if (::flock(holdings.lockFd, LOCK_EX | LOCK_NB) != 0)
        return Error{folder.string() + ": another server is using this folder"};
    return {};
}

// A connection string selects PostgreSQL; without one, dataDir must be set, since it is
// dereferenced unchecked. Null holdings mean no lock is taken, which lets add-portal-user work on
// a folder that a running server has locked.
Result<std::unique_ptr<Store>> openStore(const Options& options, const Clock& clock, Holdings* holdings) {
    if (options.conninfo) {
        auto database = openPostgresDatabase(*options.conninfo, PostgresOptions{options.workers});
        if (!database)
            return database.error();
        return Store::open(std::move(database.value()), clock);
    }
    if (auto owned = makeOwnerOnly(*options.dataDir); !owned)
        return owned.error();
    // Locked after the folder exists and before the database is opened, because opening the store
    // may already create or upgrade tables.
    if (holdings) {
        if (auto locked = lockDataFolder(*options.dataDir, *holdings); !locked)
            return locked.error();
    }
    // The worker count becomes the number of read connections: 8 workers give 8 readers beside the
    // single writer.
    auto database = openSqliteDatabase(*options.dataDir / "grammar.db", SqliteOptions{options.workers});
    if (!database)
        return database.error();
    auto pictures = FilePictureStore::open(*options.dataDir / "user_pic");
    if (!pictures)
        return pictures.error();
    return Store::open(std::move(database.value()), std::move(pictures.value()), clock);
}

// Returns the process's exit code: 2 for an ID or password the caller has to correct, 1 when
// hashing or saving fails, 0 once saved.
int addPortalUser(Store& store, const std::string& portalId) {
    const auto idChars = countText(portalId, Lines::Single);
    if (!idChars || *idChars == 0 || *idChars > 50) {
        std::cerr << "add-portal-user: the ID must be 1 to 50 characters of text\n";
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    // getline drops the "\n" but keeps a "\r" before it: "abc\r\n" arrives as 4 bytes and would be
    // hashed with the extra one. With no input at all the password stays empty and is refused
    // below.
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty() || password.size() > MAX_PASSWORD_BYTES) {
        std::cerr << "add-portal-user: the password (first line of standard input) must be 1 to "
                  << MAX_PASSWORD_BYTES << " bytes\n";
        return 2;
    }
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        sodium_memzero(password.data(), password.size());
        std::cerr << "add-portal-user: out of memory while hashing\n";
        return 1;
    }
    // Wiped before the store is called, so no outcome of the save leaves it in this buffer.
    // sodium_memzero is used because a plain memset of memory that is not read again may be
    // optimised away.
    sodium_memzero(password.data(), password.size());
    if (auto saved = store.setPortalPasswordHash(portalId, hash); !saved) {
        std::cerr << "add-portal-user: " << saved.error().message << '\n';
        return 1;
    }
    std::cout << "portal account " << portalId << " saved\n";
    return 0;
}

// As many descriptors as the system allows this process: each connection holds one.
std::size_t raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    limit.rlim_cur = limit.rlim_max;
    (void)setrlimit(RLIMIT_NOFILE, &limit);
    // Read again because the raise may have been refused; what counts is the limit now in force.
    getrlimit(RLIMIT_NOFILE, &limit);
    // Compared before subtracting, as rlim_t is unsigned and 50 - 64 would wrap to a huge number.
    // A limit of 4096 gives 4032 connections; 64 or less gives 16.
    return limit.rlim_cur > SPARE_DESCRIPTORS ? static_cast<std::size_t>(limit.rlim_cur - SPARE_DESCRIPTORS)
                                              : 16;
}

ServerOptions serverOptions(const Options& options) {
    ServerOptions server;
    server.front.host = options.host;
    server.front.port = options.port;
    server.front.ioThreads = options.ioThreads;
    // Also raises the process's own limit as a side effect. A configured 10000 under a limit of
    // 4096 becomes 4032.
    server.front.maxConnections = std::min(options.maxConnections, raiseDescriptorLimit());
    server.front.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    server.front.headerTimeout = options.headerTimeout;
    server.front.bodyTimeout = options.bodyTimeout;
    server.front.idleTimeout = options.idleTimeout;
    server.front.trustedProxies = options.trustedProxies;
    server.workers = options.workers;
    return server;
}

int serve(Store& store, const Options& options, const Clock& clock, const sigset_t& stopSignals) {
    LogFile log(STDERR_FILENO, LogFile::Flush::Batched);
    std::unique_ptr<LogFile> audit;
    // A path given in the options wins, then the data folder's audit.log; with neither,
    // GrammarServer receives a null audit log.
    const auto auditPath = options.auditLog  ? options.auditLog
                           : options.dataDir ? std::optional(*options.dataDir / "audit.log")
                                             : std::nullopt;
    if (auditPath) {
        auto opened = LogFile::open(*auditPath, LogFile::Flush::EachLine);
        if (!opened) {
            std::cerr << "ov-grammar-server: " << opened.error().message << '\n';
            return 1;
        }
        audit = std::move(opened.value());
    }
    GrammarServer server(store, serverOptions(options), log, audit.get(), clock);
    const auto port = server.listen();
    if (!port) {
        std::cerr << "ov-grammar-server: cannot listen: " << port.error().message << '\n';
        return 1;
    }
    // Printed only once listening has succeeded; endl flushes, so a parent process reading through
    // a pipe sees the port at once.
    std::cout << *port << std::endl;

    std::thread waiter([&] {
        int signal = 0;
        // sigwait needs these signals blocked in every thread, which main arranges. Stopping from
        // an ordinary thread also avoids the limits on what a signal handler may call.
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    server.run();
    // Serving may have ended without a signal: wake the waiter the same way.
    server.stop();
    // Must come before the join, while the thread handle is still valid. If the waiter has already
    // taken a signal, this one stays blocked and pending and ends with the thread.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Stop signals are taken by one waiting thread, never by a worker in the middle of a write;
    // every thread started from here on inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then fails with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    // Everything the server creates (database, pictures, logs) is readable by its owner only.
    umask(077);

    std::vector<std::string_view> args(argv + 1, argv + argc);
    auto options = parseCommandLine(args);
    if (!options) {
        std::cerr << "ov-grammar-server: " << options.error().message << "\n\n" << usage();
        return 2;
    }
    if (options->command == Command::Help) {
        std::cout << usage();
        return 0;
    }
    // Needed before any password hashing; 1 only means it was already initialised, so just
    // negative results are failures.
    if (sodium_init() < 0) {
        std::cerr << "ov-grammar-server: libsodium failed to start\n";
        return 1;
    }
    // Declared before the store, which keeps a reference to the clock and so must be destroyed
    // first.
    const SystemClock clock;
    Holdings holdings;
    const bool serving = options->command == Command::Serve;
    auto store = openStore(*options, clock, serving ? &holdings : nullptr);
    if (!store) {
        std::cerr << "ov-grammar-server: " << store.error().message << '\n';
        return 1;
    }
    if (!serving)
        return addPortalUser(**store, options->portalId);
    return serve(**store, *options, clock, stopSignals);
}
