// GrammarServer: the stand-in application server. Routes each request of the front to the
// learner, board, picture or portal routes, holds the rates per client address and learner,
// answers what it can from memory on the I/O thread, and writes the request and audit logs.
#pragma once

#include "server/BoardRoutes.h"
#include "server/HttpFront.h"
#include "server/LearnerRoutes.h"
#include "server/LogFile.h"
#include "server/PictureRoute.h"
#include "server/PortalLogin.h"
#include "server/RateLimiter.h"

#include <map>

namespace server {

struct ServerOptions {
    FrontOptions front;
    int workers = 8;
    std::size_t workQueue = 512;
    // Password checks at once (each takes about 64 MiB for a tenth of a second), and waiting.
    int hashThreads = 2;
    std::size_t hashQueue = 16;
};

class GrammarServer final : public HttpHandler {
public:
    // log receives one line per request, never a path that carries a password; audit (if
    // given) one line per write with the client's address and the time.
    GrammarServer(Store& store, ServerOptions options, LogFile& log, LogFile* audit, const Clock& clock);
    // The requests waiting for a shared version read are answered while the front still can.
    ~GrammarServer() override { _boards.stopVersionReads(); }
    GrammarServer(const GrammarServer&) = delete;
    GrammarServer& operator=(const GrammarServer&) = delete;

    [[nodiscard]] Result<int> listen() { return _front.listen(); }
    // Serves until stop(), which is safe from any thread.
    void run() { _front.run(); }
    void stop() { _front.stop(); }

    [[nodiscard]] Routing route(const HttpRequest& request) override;
    [[nodiscard]] HttpResponse handle(HttpRequest request) override;
    void defer(HttpRequest request, std::unique_ptr<Responder> responder) override;

private:
    enum Lane : std::size_t { DATABASE_LANE = 0, HASH_LANE = 1 };
    class LoggedResponder;

    [[nodiscard]] Routing routeForm(const Route& route, const HttpRequest& request);
    [[nodiscard]] std::optional<Reply> overRate(const Route& route, const HttpRequest& request,
                                                const Form* form);
    [[nodiscard]] Reply serveForm(const Route& route, const HttpRequest& request);
    [[nodiscard]] Reply health() const;
    Routing answerNow(const HttpRequest& request, Reply reply);
    void logRequest(const HttpRequest& request, const Reply& reply);
    void logRequest(const HttpRequest& request, int status, std::size_t bytes, const std::string& note = {});
    void audit(const HttpRequest& request, const Reply& reply);
    [[nodiscard]] std::string loggablePath(const HttpRequest& request) const;

    Store& _store;
    const Clock& _clock;
    LogFile& _log;
    LogFile* _audit;
    LearnerRoutes _learners;
    BoardRoutes _boards;
    PictureRoute _pictures;
    PortalLogin _portal;
    std::map<std::string, Route, std::less<>> _routes;
    RateLimiter _signIns{{1.0, 60}};
    RateLimiter _registrations{{0.5, 60}};
    RateLimiter _otherLearners{{1.0, 60}};
    RateLimiter _logWrites{{0.5, 60}};
    RateLimiter _portalAttempts{{1.0 / 3, 20}};
    // Last: it stops first, so no request still runs when the members above go.
    HttpFront _front;
};

} // namespace server
