// Route: one path of the protocol as the server serves it: the validated record its fields make,
// the handler that answers it, whether it writes (writes are audited) and the rate it is held to.
#pragma once

#include "server/Fields.h"
#include "server/HttpMessage.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace server {

// A route's answer: JSON unless said otherwise.
struct Reply {
    static constexpr const char* JSON = "application/json; charset=utf-8";

    Reply() = default;
    Reply(int status, std::string body, std::string contentType = JSON)
        : status(status)
        , body(std::move(body))
        , contentType(std::move(contentType)) {}

    int status = 200;
    std::string body;
    std::string contentType = JSON;
    std::vector<HeaderField> headers;
    // For the server's log only, never sent: why a request failed on our side.
    std::string note;
};

[[nodiscard]] Reply ok(const nlohmann::json& body);
// {"result": "ok"}, the answer of the setters.
[[nodiscard]] Reply done();
// {"error": message}.
[[nodiscard]] Reply refused(int status, std::string_view message);
[[nodiscard]] Reply badRequest(const Error& error);
[[nodiscard]] Reply unknownLearner();
// 503 with Retry-After while the database is away; 500 for anything else.
[[nodiscard]] Reply storageFailure(const Error& error);
[[nodiscard]] Reply tooManyRequests(std::chrono::seconds retryAfter);
[[nodiscard]] HttpResponse toResponse(Reply reply);

// The profile picture of an upload; the multipart body puts one CRLF after the file bytes,
// which is already gone here.
struct Upload {
    std::optional<std::string> picture;
};

struct RouteRequest {
    const Form& form;
    const Upload& upload;
};

// A request's fields checked into a record, or the reply that refuses them.
template <typename Record>
using Checked = std::variant<Record, Reply>;

enum class Access { Read, Write };

// Which rate a route is held to; the client address or learner it is counted by.
enum class Limit { None, SignIn, Registration, OtherLearners, LogWrite };

struct Route {
    std::string path;
    Access access = Access::Read;
    Limit limit = Limit::None;
    std::function<Reply(const RouteRequest&)> serve;
};

// Joins the check that turns a request into a record with the handler of that record.
template <typename Check, typename Handle>
std::function<Reply(const RouteRequest&)> checked(Check check, Handle handle) {
    return [check = std::move(check), handle = std::move(handle)](const RouteRequest& request) -> Reply {
        auto record = check(request);
        if (auto* refusal = std::get_if<Reply>(&record))
            return std::move(*refusal);
        return handle(std::get<0>(record));
    };
}

} // namespace server
