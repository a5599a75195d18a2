/*
 * Builds and takes apart HTTP text: caseless name comparison, trimming, percent-decoding, lookups
 * on a request, and the writing of a response into a byte buffer. No state is shared;
 * HttpRequest::header() leans on equalsIgnoringCase(), percentDecode() on hexDigitValue() and
 * appendResponse() on reasonPhrase(). trimSpaces() and path() return views into the text they are
 * given, so that text must outlive the result.
 */
#include "server/HttpMessage.h"

#include <algorithm>

namespace server {

// Folds ASCII letters only, whatever the locale; other bytes must match exactly. The sizes are
// compared first because std::equal reads as many characters from b as a has.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(std::string_view text, Plus plus) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plus == Plus::IsSpace) {
            out.push_back(' ');
            continue;
        }
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        // Both digits must be present. "%4" has size 2, so at i = 0 the test 2 >= 2 refuses it;
        // "%41" has size 3 and goes on to 4 * 16 + 1 = 65, "A".
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigitValue(text[i + 1]);
        const int low = hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        // Skips the two digits; the loop's own ++i steps over the percent sign.
        i += 2;
    }
    return out;
}

const std::string* HttpRequest::header(std::string_view name) const {
    for (const auto& field : headers) {
        if (equalsIgnoringCase(field.name, name))
            return &field.value;
    }
    return nullptr;
}

// "/a?b=1" gives "/a". Without a "?" find() returns npos, and substr() then takes the whole
// target.
std::string_view HttpRequest::path() const {
    const std::string_view all = target;
    return all.substr(0, all.find('?'));
}

std::string_view reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 417:
        return "Expectation Failed";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        // A status without its own case gets the phrase of its range: 201 "OK", 418 "Bad Request",
        // 502 "Internal Server Error".
        return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Internal Server Error";
    }
}

void appendResponse(std::string& out, const HttpResponse& response, Framing framing) {
    out += "HTTP/1.1 ";
    out += std::to_string(response.status);
    out += ' ';
    out += reasonPhrase(response.status);
    out += "\r\n";
    if (!response.contentType.empty()) {
        out += "Content-Type: ";
        out += response.contentType;
        out += "\r\n";
    }
    // Counts the body even when headOnly keeps it from being sent, so a HEAD reply states the
    // length a GET would have.
    out += "Content-Length: ";
    out += std::to_string(response.body.size());
    out += "\r\n";
    for (const auto& field : response.headers) {
        out += field.name;
        out += ": ";
        out += field.value;
        out += "\r\n";
    }
    // `close` wins when both flags are set, so two Connection headers are not written from here.
    if (framing.close)
        out += "Connection: close\r\n";
    else if (framing.keepAliveForHttp10)
        out += "Connection: keep-alive\r\n";
    out += "\r\n";
    const bool bodyless = response.status == 204 || response.status == 304 || response.status < 200;
    if (!framing.headOnly && !bodyless)
        out += response.body;
}

} // namespace server
