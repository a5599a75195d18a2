/*
 * Builds the replies that handlers share, so error bodies have one JSON shape, and converts a
 * finished reply into the response to send. Storage errors are split in two: the client gets a
 * general text, the reply's note gets the detail.
 */
#include "server/Route.h"

#include "server/Database.h"

#include <nlohmann/json.hpp>

namespace server {

Reply ok(const nlohmann::json& body) {
    // Invalid UTF-8 in stored text is replaced by U+FFFD; the default handler would throw instead.
    // The -1 keeps the output on one line.
    return Reply{200, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

Reply done() {
    return Reply{200, R"({"result":"ok"})"};
}

Reply refused(int status, std::string_view message) {
    return Reply{status, nlohmann::json{{"error", message}}.dump()};
}

Reply badRequest(const Error& error) {
    return refused(400, error.message);
}

Reply unknownLearner() {
    return refused(404, "uniq_id: no such learner");
}

Reply storageFailure(const Error& error) {
    Reply reply = isUnavailable(error) ? refused(503, "storage unavailable, try again shortly")
                                       : refused(500, "storage unavailable");
    // Only an outage is worth retrying, so a 500 carries no such hint.
    if (reply.status == 503)
        reply.headers.push_back({"Retry-After", "1"});
    // The first line only: a database's detail lines can quote the values of a row.
    reply.note = "storage error: " + error.message.substr(0, error.message.find('\n'));
    return reply;
}

Reply tooManyRequests(std::chrono::seconds retryAfter) {
    Reply reply = refused(429, "too many requests, try again later");
    // A wait of 0 is sent as 1, so clients do not retry at once.
    reply.headers.push_back({"Retry-After", std::to_string(std::max<long long>(1, retryAfter.count()))});
    return reply;
}

HttpResponse toResponse(Reply reply) {
    // The note stays behind: it is for the log.
    return HttpResponse{reply.status, std::move(reply.contentType), std::move(reply.body),
                        std::move(reply.headers)};
}

} // namespace server
