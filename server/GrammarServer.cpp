/*
 * Decides for each parsed request whether it is answered at once on the I/O thread or passed on,
 * and produces the answers of those passed on. route() runs first and makes the cheap checks:
 * path, method, rates and whether the store is available. Its Routing carries either a finished
 * answer or a lane. handle() then runs on a worker and repeats the path decision, because only the
 * request itself travels between the two. A board list may go through defer() instead.
 * logRequest() is called from answerNow(), handle() and LoggedResponder, audit() from handle()
 * alone.
 */
#include "server/GrammarServer.h"

#include "server/Multipart.h"

#include <nlohmann/json.hpp>

namespace server {
namespace {

constexpr std::string_view HEALTH_PATH = "/health";

// Drops a single CRLF and keeps the rest: "ab\r\n\r\n" becomes "ab\r\n". Shorter or other input
// comes back unchanged.
std::string withoutTrailingCrlf(std::string bytes) {
    if (bytes.size() >= 2 && bytes.ends_with("\r\n"))
        bytes.resize(bytes.size() - 2);
    return bytes;
}

bool isUrlEncoded(const HttpRequest& request) {
    const std::string* type = request.header("Content-Type");
    // A request without a Content-Type is read as a form, so it reaches the same parser as a
    // declared one.
    if (!type)
        return true;
    // Parameters are cut off before comparing: "application/x-www-form-urlencoded; charset=utf-8"
    // still matches. Without a ";" find gives npos and the whole value is kept.
    const std::string_view media = std::string_view(*type).substr(0, type->find(';'));
    return equalsIgnoringCase(media, "application/x-www-form-urlencoded");
}

std::string utcNow(const Clock& clock) {
    return formatUtc(clock.unixSeconds()) + "Z";
}

} // namespace

// The order of the two LaneOptions must match the Lane enum, since route() returns those numbers
// as indexes: 0 is the database lane, 1 the hash lane. The front receives *this as its handler,
// but no request arrives before run().
GrammarServer::GrammarServer(Store& store, ServerOptions options, LogFile& log, LogFile* audit,
                             const Clock& clock)
    : _store(store)
    , _clock(clock)
    , _log(log)
    , _audit(audit)
    , _learners(store)
    , _boards(store)
    , _pictures(store)
    , _portal(store, clock)
    , _front(options.front,
             {LaneOptions{options.workers, options.workQueue},
              LaneOptions{options.hashThreads, options.hashQueue}},
             *this, clock) {
    for (auto routes : {_learners.routes(), _boards.routes()}) {
        for (auto& route : routes) {
            // The path is copied as the key before the route is moved into the map. Two routes
            // with the same path would leave the first in place, as emplace does not overwrite.
            std::string name = route.path;
            _routes.emplace(std::move(name), std::move(route));
        }
    }
}

// Runs on the I/O thread, so whatever needs the store's data or a password hash is left to a lane.
// The path kinds are tried in a fixed order: portal, pictures, health, then the table of POST
// routes.
Routing GrammarServer::route(const HttpRequest& request) {
    const std::string_view requestPath = request.path();
    if (PortalLogin::isPortalTarget(request.target)) {
        // A malformed portal request is refused before the limiter is asked, so it does not use up
        // an attempt of its client address.
        auto credentials = PortalLogin::check(request);
        if (auto* refusal = std::get_if<Reply>(&credentials))
            return answerNow(request, std::move(*refusal));
        if (auto wait = _portalAttempts.take(request.clientAddress, _clock.now()))
            return answerNow(request, tooManyRequests(*wait));
        if (auto refusal = _portal.admit(std::get<0>(credentials), request.clientAddress))
            return answerNow(request, std::move(*refusal));
        if (!_store.isAvailable())
            return answerNow(request, storageFailure(unavailable("portal")));
        // Password checks get their own lane, so slow hashing cannot occupy the workers that serve
        // the database routes.
        return Routing{std::nullopt, HASH_LANE};
    }
    const bool reading = request.method == "GET" || request.method == "HEAD";
    if (requestPath.starts_with(PICTURE_PREFIX)) {
        if (!reading)
            return answerNow(request, refused(405, "pictures are read with GET"));
        // The name is checked here only to refuse a bad one early; handle() checks it again to
        // obtain the value it serves.
        auto name = PictureRoute::check(requestPath);
        if (auto* refusal = std::get_if<Reply>(&name))
            return answerNow(request, std::move(*refusal));
        if (!_store.isAvailable())
            return answerNow(request, storageFailure(unavailable("pictures")));
        return Routing{std::nullopt, DATABASE_LANE};
    }
    // Another method on this path falls through to the table lookup below instead of being
    // answered here.
    if (requestPath == HEALTH_PATH && reading)
        return answerNow(request, health());
    const auto found = _routes.find(requestPath);
    if (found == _routes.end())
        return answerNow(request, refused(404, "no such path"));
    if (request.method != "POST")
        return answerNow(request, refused(405, "the protocol's paths take POST"));
    return routeForm(found->second, request);
}

// Finishes the routing of a known POST path. The order matters: the rate is charged first, then
// availability is tested, so requests made while the store is down still count against their
// limit.
Routing GrammarServer::routeForm(const Route& route, const HttpRequest& request) {
    // A form is read here only where the answer may not need a worker.
    std::optional<Form> form;
    if ((route.limit == Limit::LogWrite || route.path == path::GET_BOARD_LIST) && isUrlEncoded(request)) {
        // A form that fails to parse is not refused here. It stays empty, the request goes on to a
        // worker, and serveForm() answers the same parse error with 400.
        if (auto parsed = Form::fromUrlEncoded(request.body))
            form = std::move(*parsed);
    }
    if (auto refusal = overRate(route, request, form ? &*form : nullptr))
        return answerNow(request, std::move(*refusal));
    if (!_store.isAvailable())
        return answerNow(request, storageFailure(unavailable(route.path)));
    if (form && route.path == path::GET_BOARD_LIST) {
        // A query that pageQuery() rejects also falls through to the database lane, where the
        // route itself answers it.
        if (auto query = BoardRoutes::pageQuery(*form)) {
            if (auto cached = _boards.cachedPage(*query))
                return answerNow(request, std::move(*cached));
            // The third value sets Routing::later, which makes the front call defer() instead of
            // queueing a job; the lane given beside it is not used in that case.
            if (_boards.sharesVersionReads())
                return Routing{std::nullopt, DATABASE_LANE, true};
        }
    }
    return Routing{std::nullopt, DATABASE_LANE};
}

// Takes from the one limiter the route names and returns the 429-style reply when that limiter
// asks for a wait. Null means the request may go on, which includes routes with Limit::None. form
// may be null and matters only for LogWrite.
std::optional<Reply> GrammarServer::overRate(const Route& route, const HttpRequest& request,
                                             const Form* form) {
    const Clock::Time now = _clock.now();
    std::optional<std::chrono::seconds> wait;
    switch (route.limit) {
    case Limit::None:
        break;
    case Limit::SignIn:
        wait = _signIns.take(request.clientAddress, now);
        break;
    case Limit::Registration:
        wait = _registrations.take(request.clientAddress, now);
        break;
    case Limit::OtherLearners:
        wait = _otherLearners.take(request.clientAddress, now);
        break;
    case Limit::LogWrite:
        // Counted by learner: a learner's logs are what grows. A malformed id is refused later.
        if (form) {
            // OFFLINE_ID is left out because it is a shared constant and not one learner's id;
            // counting it would make unrelated clients use up one allowance.
            if (auto id = learnerId(*form); id && *id != OFFLINE_ID)
                wait = _logWrites.take(*id, now);
        }
        break;
    }
    if (!wait)
        return std::nullopt;
    return tooManyRequests(*wait);
}

// Runs on a worker thread and produces the final answer. The request stays whole until the end,
// because logging and the audit read its path, headers and body after the route has served it.
HttpResponse GrammarServer::handle(HttpRequest request) {
    Reply reply;
    bool writes = false;
    if (PortalLogin::isPortalTarget(request.target)) {
        auto credentials = PortalLogin::check(request);
        if (auto* refusal = std::get_if<Reply>(&credentials))
            reply = std::move(*refusal);
        else
            reply = _portal.login(std::get<0>(std::move(credentials)), request.clientAddress);
    } else if (request.path().starts_with(PICTURE_PREFIX)) {
        auto name = PictureRoute::check(request.path());
        if (auto* refusal = std::get_if<Reply>(&name))
            reply = std::move(*refusal);
        else
            reply = _pictures.serve(std::get<0>(name));
    } else if (const auto found = _routes.find(request.path()); found != _routes.end()) {
        reply = serveForm(found->second, request);
        // Taken from the route and not from the outcome, so a refused write is audited too, with
        // its status.
        writes = found->second.access == Access::Write;
    } else {
        reply = refused(404, "no such path");
    }
    logRequest(request, reply);
    if (writes)
        audit(request, reply);
    return toResponse(std::move(reply));
}

// A deferred request's answer is logged where it is given; one handed to a worker is logged there.
class GrammarServer::LoggedResponder final : public Responder {
public:
    // Copies only method, target and client address; headers and body stay empty. The caller moves
    // the request away afterwards, so a reference to it would not do.
    LoggedResponder(GrammarServer& server, const HttpRequest& request, std::unique_ptr<Responder> inner)
        : _server(server)
        , _line{request.method, request.target, {}, {}, request.clientAddress}
        , _inner(std::move(inner)) {}
    void answer(HttpResponse response) override {
        _server.logRequest(_line, response.status, response.body.size());
        _inner->answer(std::move(response));
    }
    // Writes no log line, since handle() logs the request once a worker has served it. Logging
    // here as well would give two lines for one request.
    void handOff(std::size_t lane, HttpRequest request) override {
        _inner->handOff(lane, std::move(request));
    }

private:
    GrammarServer& _server;
    HttpRequest _line; // what the log needs of the request
    std::unique_ptr<Responder> _inner;
};

// Called on the I/O thread for requests that routeForm() marked as later. It parses the form
// again, because a Routing has no place for the parsed query.
void GrammarServer::defer(HttpRequest request, std::unique_ptr<Responder> responder) {
    // The responder must be wrapped before the request is moved on, as the wrapper copies its log
    // fields from it.
    auto logged = std::make_unique<LoggedResponder>(*this, request, std::move(responder));
    auto form = Form::fromUrlEncoded(request.body);
    auto query = form ? BoardRoutes::pageQuery(*form) : std::nullopt;
    // Without a usable query there is nothing to wait for, so a worker takes the request and
    // answers it in the ordinary way.
    if (!query) {
        logged->handOff(DATABASE_LANE, std::move(request));
        return;
    }
    _boards.awaitVersion(*query, std::move(request), std::move(logged), DATABASE_LANE);
}

// Builds the form and the optional picture from the body, then calls the route. A content type
// that is neither multipart nor URL-encoded leaves the form empty, so the route sees every field
// as absent.
Reply GrammarServer::serveForm(const Route& route, const HttpRequest& request) {
    Form form;
    Upload upload;
    const std::string* type = request.header("Content-Type");
    if (auto boundary = type ? multipartBoundary(*type) : std::nullopt) {
        auto parts = parseMultipart(request.body, *boundary);
        if (!parts)
            return badRequest(parts.error());
        for (auto& part : *parts) {
            if (part.name != field::FILEDATA) {
                // Repeated fields are added as they come; Form counts them and refuses a duplicate
                // when the field is looked up.
                form.add(part.name, std::move(part.content));
                continue;
            }
            // The picture bypasses Form and its duplicate check, so a second one has to be caught
            // here.
            if (upload.picture)
                return badRequest(Error{"Filedata: sent more than once"});
            upload.picture = withoutTrailingCrlf(std::move(part.content));
        }
    } else if (type && type->starts_with("multipart/")) {
        return badRequest(Error{"multipart: no boundary"});
    } else if (isUrlEncoded(request)) {
        auto parsed = Form::fromUrlEncoded(request.body);
        if (!parsed)
            return badRequest(parsed.error());
        form = std::move(*parsed);
    }
    return route.serve(RouteRequest{form, upload});
}

Reply GrammarServer::health() const {
    if (!_store.isAvailable()) {
        Reply reply = refused(503, "database unavailable");
        // Asks the caller to try again after one second.
        reply.headers.push_back({"Retry-After", "1"});
        return reply;
    }
    return ok(nlohmann::json{{"status", "ok"}});
}

// Logs a reply and wraps it as a finished answer. The lane is a filler, because the front looks at
// the answer first.
Routing GrammarServer::answerNow(const HttpRequest& request, Reply reply) {
    logRequest(request, reply);
    return Routing{toResponse(std::move(reply)), DATABASE_LANE};
}

// Known paths are logged as they are; anything else only by its length, so no password (or
// anything else a caller put in a path) reaches the log.
std::string GrammarServer::loggablePath(const HttpRequest& request) const {
    // The portal test comes first, so a portal target is hidden before any branch that would copy
    // the path.
    if (PortalLogin::isPortalTarget(request.target))
        return std::string(PORTAL_PREFIX) + "[hidden]";
    const std::string_view requestPath = request.path();
    if (_routes.contains(requestPath) || requestPath == HEALTH_PATH)
        return std::string(requestPath);
    if (requestPath.starts_with(PICTURE_PREFIX) &&
        std::holds_alternative<PictureRoute::PictureName>(PictureRoute::check(requestPath)))
        return std::string(requestPath);
    return "[other path, " + std::to_string(request.target.size()) + " bytes]";
}

void GrammarServer::logRequest(const HttpRequest& request, const Reply& reply) {
    logRequest(request, reply.status, reply.body.size(), reply.note);
}

void GrammarServer::logRequest(const HttpRequest& request, int status, std::size_t bytes,
                               const std::string& note) {
    // Methods are client input, so one longer than 8 characters is logged as "?" to keep the line
    // short.
    const std::string method = request.method.size() <= 8 ? request.method : "?";
    std::string line =
        method + " " + loggablePath(request) + " " + std::to_string(status) + " " + std::to_string(bytes);
    if (!note.empty())
        line += " (" + note + ")";
    _log.write(line);
}

// Who changed what, when, from where: the learner's server id (a random number, no personal
// data), never a name, a text, a sign-in id or a device id.
void GrammarServer::audit(const HttpRequest& request, const Reply& reply) {
    if (!_audit)
        return;
    std::string learner = "-";
    // The body is parsed a second time because the form built in serveForm() is gone by now. "-"
    // stays in the line when no id is found.
    if (isUrlEncoded(request)) {
        if (auto form = Form::fromUrlEncoded(request.body)) {
            if (auto id = learnerId(*form))
                learner = *id;
        }
    } else if (const std::string* type = request.header("Content-Type")) {
        if (auto boundary = multipartBoundary(*type)) {
            if (auto parts = parseMultipart(request.body, *boundary)) {
                for (const auto& part : *parts) {
                    // Multipart content is raw, so it must pass the id check before it may enter
                    // the log; of several valid parts the last one wins.
                    if (part.name == field::UNIQ_ID &&
                        (part.content == OFFLINE_ID || isServerId(part.content)))
                        learner = part.content;
                }
            }
        }
    }
    if (learner == "-" && reply.status == 200) {
        // A registration names the learner only in its answer.
        const auto answer = nlohmann::json::parse(reply.body, nullptr, false);
        if (answer.is_object() && answer.contains(field::UNIQ_ID) && answer[field::UNIQ_ID].is_string())
            learner = answer[field::UNIQ_ID].get<std::string>();
    }
    _audit->write(utcNow(_clock) + " " + request.clientAddress + " " + std::string(request.path()) + " " +
                  std::to_string(reply.status) + " " + learner);
}

} // namespace server
