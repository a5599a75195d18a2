// HttpFront: the server's HTTP/1.1 face on epoll. A few I/O threads hold every connection
// without tying a thread to a socket; complete requests go to bounded worker lanes and their
// replies go back in order. Idle, slow and hostile clients cost memory, never a worker.
#pragma once

#include "server/Clock.h"
#include "server/HttpMessage.h"
#include "server/RequestParser.h"
#include "server/Result.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct FrontOptions {
    std::string host = "127.0.0.1";
    int port = 0; // 0 picks a free port
    int ioThreads = 2;
    std::size_t maxConnections = 10000;
    // Connections from one address; a trusted proxy's are not counted.
    std::size_t maxConnectionsPerAddress = 256;
    // The whole head of a request must arrive within this, counted from its first byte (from the
    // connection's start for its first request).
    std::chrono::milliseconds headerTimeout{10'000};
    std::chrono::milliseconds bodyTimeout{60'000};
    // A kept-alive connection with no request in progress is closed after this.
    std::chrono::milliseconds idleTimeout{30'000};
    // A reply must be read by the client within this.
    std::chrono::milliseconds writeTimeout{30'000};
    // Request bodies held in memory at once, over every connection.
    std::size_t maxBufferedBodyBytes = 256 * 1024 * 1024;
    ParseLimits parse;
    // Peers (addresses) whose X-Forwarded-For names the client: the reverse proxies in front.
    std::vector<std::string> trustedProxies;
};

struct LaneOptions {
    int threads = 1;
    // Requests waiting beyond this are answered 503 with Retry-After at once.
    std::size_t queueLimit = 64;
};

struct Routing {
    std::optional<HttpResponse> now; // answered on the I/O thread
    std::size_t lane = 0;            // else handled on this lane,
    bool later = false;              // or given to HttpHandler::defer to answer when it can
};

// How a deferred request is answered, from any thread, once. One dropped unanswered answers 500:
// a connection never waits for ever.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void answer(HttpResponse response) = 0;
    // The request goes to a lane's workers after all (503 at once when the lane is full).
    virtual void handOff(std::size_t lane, HttpRequest request) = 0;
};

class HttpHandler {
public:
    virtual ~HttpHandler() = default;
    // On an I/O thread: answer from memory without blocking, or name the lane that will.
    [[nodiscard]] virtual Routing route(const HttpRequest& request) = 0;
    // On a worker thread of the lane route() named.
    [[nodiscard]] virtual HttpResponse handle(HttpRequest request) = 0;
    // On an I/O thread, for Routing::later: keep the responder and answer through it.
    virtual void defer(HttpRequest request, std::unique_ptr<Responder> responder);
};

class HttpFront {
public:
    HttpFront(FrontOptions options, std::vector<LaneOptions> lanes, HttpHandler& handler, const Clock& clock);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and listens; the port bound.
    [[nodiscard]] Result<int> listen();
    // Serves until stop(); requests in progress then get their replies (for up to five seconds).
    void run();
    // Safe from any thread, also before run().
    void stop();

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace server
