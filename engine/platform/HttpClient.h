// HttpClient: asynchronous HTTP for the application. Requests start at once; their completions
// arrive later on the UI thread through the UiTaskQueue, in the order the replies arrived, and
// never inside the call that started them. FakeHttpClient.h is the test double.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpHeader {
    std::string name;
    std::string value;
    friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

// Ordered name/value pairs of a form body; the order is kept on the wire.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// The largest reply a request takes unless it says otherwise: the server's JSON replies.
inline constexpr std::size_t MAX_REPLY_BYTES = 4 * 1024 * 1024;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body; // bytes, sent as they are
    // A longer reply fails as soon as it is seen to be longer, however it is framed.
    std::size_t maxReplyBytes = MAX_REPLY_BYTES;
};

struct HttpReply {
    int status = 0;
    std::string body; // bytes as received; UTF-8 text for the server's JSON replies

    [[nodiscard]] std::vector<std::uint8_t> bytes() const { return {body.begin(), body.end()}; }
};

// A failed exchange: no connection, a time-out, TLS refused, an HTTP status of 400 or more, a
// reply longer than the request allows or in an encoding it did not ask for.
// The Error's message names the address and the cause ("http://host/path: HTTP 500").
using HttpResult = Result<HttpReply>;
using HttpCompletion = std::function<void(HttpResult)>;

// 0 is never a request's id: send() returns it when the request could not be started, and then
// calls nothing.
using HttpRequestId = std::uint64_t;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual HttpRequestId send(HttpRequest request, HttpCompletion onDone) = 0;

    // A cancelled request calls nothing, even when its reply has already arrived. Unknown or
    // finished ids are ignored.
    virtual void cancel(HttpRequestId id) = 0;

    // Called by the main loop every frame: moves transfers on and posts finished completions.
    virtual void pump() = 0;

    // Requests started and neither completed nor cancelled.
    [[nodiscard]] virtual std::size_t pendingCount() const = 0;

    // POST of the fields as application/x-www-form-urlencoded (UTF-8, percent-encoded).
    HttpRequestId postForm(std::string url, const FormFields& fields, HttpCompletion onDone);
    // POST of a byte body with the caller's headers (for example a multipart Content-Type).
    HttpRequestId postBytes(std::string url, std::string body, std::vector<HttpHeader> headers,
                            HttpCompletion onDone);
    HttpRequestId get(std::string url, HttpCompletion onDone, std::size_t maxReplyBytes = MAX_REPLY_BYTES);
};

// The form body: each name and value UTF-8 percent-encoded (letters, digits and "*-._" stay,
// space becomes "+"), pairs joined by "&" in their order.
[[nodiscard]] std::string encodeForm(const FormFields& fields);
[[nodiscard]] std::string percentEncodeFormComponent(std::string_view text);

} // namespace engine
