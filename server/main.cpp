// ov-grammar-server: the stand-in application server, its picture folder and the portal login.
#include "server/CommandLine.h"
#include "server/Fields.h"
#include "server/GrammarServer.h"
#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"
#include "server/Store.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>
#include <vector>

#include <sodium.h>

namespace {

using namespace server;

constexpr std::size_t MAX_PASSWORD_BYTES = 128;

Result<std::unique_ptr<Store>> openStore(const Options& options) {
    if (options.conninfo) {
        auto database = openPostgresDatabase(*options.conninfo);
        if (!database)
            return database.error();
        return Store::open(std::move(database.value()));
    }
    std::error_code ec;
    std::filesystem::create_directories(*options.dataDir, ec);
    if (ec)
        return Error{options.dataDir->string() + ": " + ec.message()};
    auto database = openSqliteDatabase(*options.dataDir / "grammar.db");
    if (!database)
        return database.error();
    return Store::open(std::move(database.value()),
                       std::make_unique<FilePictureStore>(*options.dataDir / "user_pic"));
}

int addPortalUser(Store& store, const std::string& portalId) {
    const auto idChars = countText(portalId, Lines::Single);
    if (!idChars || *idChars == 0 || *idChars > 50) {
        std::cerr << "add-portal-user: the ID must be 1 to 50 characters of text\n";
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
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
    sodium_memzero(password.data(), password.size());
    if (auto saved = store.setPortalPasswordHash(portalId, hash); !saved) {
        std::cerr << "add-portal-user: " << saved.error().message << '\n';
        return 1;
    }
    std::cout << "portal account " << portalId << " saved\n";
    return 0;
}

int serve(Store& store, const Options& options) {
    // Stop signals are taken by one waiting thread, never by a worker in the middle of a write.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    GrammarServer server(store, std::cerr);
    const auto port = server.bind(options.host, options.port);
    if (!port) {
        std::cerr << "cannot listen on " << options.host << ":" << options.port << '\n';
        return 1;
    }
    std::cout << *port << std::endl;

    std::atomic<bool> finished = false;
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // A signal that lands before serving starts must still end it.
        while (!finished) {
            if (server.isRunning()) {
                server.stop();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const bool served = server.run();
    finished = true;
    // Wakes the waiter if serving ended without a signal.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return served ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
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
    if (sodium_init() < 0) {
        std::cerr << "ov-grammar-server: libsodium failed to start\n";
        return 1;
    }
    auto store = openStore(*options);
    if (!store) {
        std::cerr << "ov-grammar-server: " << store.error().message << '\n';
        return 1;
    }
    if (options->command == Command::AddPortalUser)
        return addPortalUser(**store, options->portalId);
    return serve(**store, *options);
}
