/*
 * Builds the requests behind HttpClient's non-virtual helpers and encodes form bodies for them.
 * The helpers all end in the virtual send(), so the id they return, the 0 on refusal and the way
 * the completion arrives are the implementation's.
 */
#include "engine/platform/HttpClient.h"

namespace engine {

// Works byte by byte, so a UTF-8 character becomes one escape per byte: "a é+" gives
// "a+%C3%A9%2B". A literal plus is escaped, which keeps it apart from a space.
std::string percentEncodeFormComponent(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        // char may be signed, and a negative value shifted right would index outside HEX.
        auto byte = static_cast<unsigned char>(c);
        bool keep = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                    (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' || byte == '_';
        if (keep) {
            out.push_back(c);
        } else if (byte == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(HEX[byte >> 4]);
            out.push_back(HEX[byte & 0x0F]);
        }
    }
    return out;
}

std::string encodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Even an empty name and value leave "=" in body, so a non-empty body means a pair came
        // before.
        if (!body.empty())
            body.push_back('&');
        body += percentEncodeFormComponent(name);
        body.push_back('=');
        body += percentEncodeFormComponent(value);
    }
    return body;
}

HttpRequestId HttpClient::postForm(std::string url, const FormFields& fields, HttpCompletion onDone) {
    HttpRequest request{HttpMethod::Post,
                        std::move(url),
                        {{"Content-Type", "application/x-www-form-urlencoded"}},
                        encodeForm(fields)};
    return send(std::move(request), std::move(onDone));
}

HttpRequestId HttpClient::postBytes(std::string url, std::string body, std::vector<HttpHeader> headers,
                                    HttpCompletion onDone) {
    return send({HttpMethod::Post, std::move(url), std::move(headers), std::move(body)}, std::move(onDone));
}

HttpRequestId HttpClient::get(std::string url, HttpCompletion onDone, std::size_t maxReplyBytes) {
    return send({HttpMethod::Get, std::move(url), {}, {}, maxReplyBytes}, std::move(onDone));
}

} // namespace engine
