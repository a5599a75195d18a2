// GrammarServer: the HTTP face of the store. Routes the application's form posts and uploads, the
// picture folder and the portal login stand-in; every field is checked before the store sees it.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace server {

class Store;

constexpr std::size_t MAX_REQUEST_BYTES = 1024 * 1024;
constexpr std::size_t MAX_PICTURE_BYTES = 256 * 1024;

class GrammarServer {
public:
    // log receives one line per request; paths that carry a password are never written.
    GrammarServer(Store& store, std::ostream& log);
    ~GrammarServer();
    GrammarServer(const GrammarServer&) = delete;
    GrammarServer& operator=(const GrammarServer&) = delete;

    // Port 0 picks a free port; returns the port bound, or nullopt.
    [[nodiscard]] std::optional<int> bind(const std::string& host, int port);
    // Serves until stop(); false when serving could not start.
    bool run();
    // Safe from any thread.
    void stop();
    [[nodiscard]] bool isRunning() const;

private:
    class Routes;
    std::unique_ptr<Routes> _routes;
};

} // namespace server
