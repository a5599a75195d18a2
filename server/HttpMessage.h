// HttpMessage: one request as the front hands it to the routes, and the response they give back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct HeaderField {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method;
    std::string target; // as sent: the path and any query, still percent-encoded
    std::vector<HeaderField> headers;
    std::string body;
    // The peer's address, or the one a trusted proxy says it forwarded for.
    std::string clientAddress;

    // The first header of that name (names compare without case), or nullptr.
    [[nodiscard]] const std::string* header(std::string_view name) const;
    // The target up to its query.
    [[nodiscard]] std::string_view path() const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<HeaderField> headers;
};

[[nodiscard]] bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Without the spaces and tabs at either end (a header's optional whitespace).
[[nodiscard]] std::string_view trimSpaces(std::string_view text);
// 0 to 15 for a hexadecimal digit of either case, else -1.
[[nodiscard]] int hexDigitValue(char c);
// %XX as its byte ("+" as a space too in a form); nullopt for a broken escape.
enum class Plus { IsSpace, IsPlus };
[[nodiscard]] std::optional<std::string> percentDecode(std::string_view text, Plus plus);
[[nodiscard]] std::string_view reasonPhrase(int status);

// The status line, the headers and the body. A HEAD request or a body-less status sends the
// headers only; `close` adds "Connection: close", `keepAliveForHttp10` "Connection: keep-alive".
struct Framing {
    bool headOnly = false;
    bool close = false;
    bool keepAliveForHttp10 = false;
};
void appendResponse(std::string& out, const HttpResponse& response, Framing framing);

} // namespace server
