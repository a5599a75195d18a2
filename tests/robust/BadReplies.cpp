/*
 * Turns a real HTTP result into one of several kinds of damaged reply, so that a client can be run
 * against bad servers. The real body is parsed first and then wrapped, retyped, inflated or
 * repeated, which keeps much of the damage close to the shape the caller expects. Every random
 * choice draws from the generator passed in, so the same seed and the same calls in the same order
 * repeat a run. Bodies built here pass one size check at the end, while redirects and resets
 * return before it.
 */
#include "tests/robust/BadReplies.h"

#include <nlohmann/json.hpp>

namespace app::testing {
namespace {

// The distribution includes both ends, hence count - 1. The count must be at least 1, as 0 would
// wrap to the largest size_t.
std::size_t pick(std::mt19937_64& random, std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

// A value of another type than `value`, or an absurd one of the same.
nlohmann::json otherValue(const nlohmann::json& value, std::mt19937_64& random) {
    const nlohmann::json choices[] = {
        nullptr,
        "",
        "abc",
        -1,
        0,
        2147483648LL,
        -9223372036854775807LL - 1,
        1.5,
        -0.0,
        true,
        nlohmann::json::array(),
        nlohmann::json::object(),
        nlohmann::json::array({1, "2", nullptr}),
        "12abc",
        "999999999999999999999",
        "\xec\x95\x88",
    };
    nlohmann::json chosen;
    // Draws again on an equal value, so the result always differs. JSON numbers compare across
    // types: for 0, both 0 and -0.0 are rejected.
    do {
        chosen = choices[pick(random, std::size(choices))];
    } while (chosen == value);
    return chosen;
}

// Every scalar of `value` (and each list item's) has a one in three chance of being swapped.
void swapTypes(nlohmann::json& value, std::mt19937_64& random, bool& changed) {
    // Containers are walked but never replaced, so keys and list lengths survive. An empty one has
    // no scalar to swap and leaves changed as it was.
    if (value.is_object() || value.is_array()) {
        for (auto& item : value)
            swapTypes(item, random, changed);
        return;
    }
    if (pick(random, 3) == 0) {
        value = otherValue(value, random);
        changed = true;
    }
}

void makeHuge(nlohmann::json& value, std::mt19937_64& random) {
    if (value.is_object() || value.is_array()) {
        for (auto& item : value)
            makeHuge(item, random);
        return;
    }
    switch (pick(random, 4)) {
    case 0:
        // Still a finite double, so it is written as a number; infinity would be dumped as null.
        value = 1e308;
        break;
    case 1:
        // Non-empty text grows into 100,000 letters; anything else, numbers included, becomes a
        // string of as many digits, which overflows a reader that converts numeric text.
        value = std::string(100'000, value.is_string() && !value.get<std::string>().empty() ? 'x' : '9');
        break;
    case 2:
        // The largest unsigned 64-bit value, which does not fit a signed 64-bit integer.
        value = 18446744073709551615ULL;
        break;
    default:
        value = -1e308;
        break;
    }
}

std::string randomBytes(std::mt19937_64& random, std::size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(pick(random, 256));
    return bytes;
}

} // namespace

const char* nameOf(BadReplyKind kind) {
    switch (kind) {
    case BadReplyKind::NotJson:
        return "not JSON";
    case BadReplyKind::WrongShape:
        return "wrong shape";
    case BadReplyKind::WrongTypes:
        return "wrong types";
    case BadReplyKind::HugeValues:
        return "huge values";
    case BadReplyKind::HugeBody:
        return "10 MB body";
    case BadReplyKind::Redirect:
        return "redirect";
    case BadReplyKind::Reset:
        return "connection reset";
    case BadReplyKind::Count:
        break;
    }
    return "?";
}

engine::HttpResult badReply(BadReplyKind kind, const engine::HttpResult& real, const std::string& url,
                            std::size_t maxReplyBytes, std::mt19937_64& random) {
    // A failed real result still needs a body to damage, so a minimal success object takes its
    // place.
    const std::string realBody = real ? real->body : std::string("{\"result\":\"ok\"}");
    nlohmann::json parsed = nlohmann::json::parse(realBody, nullptr, false);
    if (parsed.is_discarded())
        parsed = nlohmann::json::object({{"result", "ok"}, {"list", nlohmann::json::array({{{"no", 1}}})}});
    std::string body;
    switch (kind) {
    case BadReplyKind::NotJson: {
        // All entries are built before one is picked, so the random bytes are drawn from the
        // generator even when another page is used. Halving the 15-byte default body leaves
        // {"resul, which is cut inside a key.
        const std::string pages[] = {
            "<html><body><h1>502 Bad Gateway</h1></body></html>",
            "",
            realBody.substr(0, realBody.size() / 2),
            randomBytes(random, 1 + pick(random, 300)),
            "{\"result\":",
            "\xef\xbb\xbf{\"result\":\"ok\"}garbage",
        };
        body = pages[pick(random, std::size(pages))];
        break;
    }
    case BadReplyKind::WrongShape: {
        const nlohmann::json shapes[] = {
            nlohmann::json::array({parsed}),
            nlohmann::json::object({{"data", parsed}}),
            parsed.is_array() ? nlohmann::json::object({{"list", parsed}}) : nlohmann::json::array(),
            nlohmann::json(42),
            nlohmann::json("ok"),
            nlohmann::json(nullptr),
            nlohmann::json::object(),
        };
        body = shapes[pick(random, std::size(shapes))].dump();
        break;
    }
    case BadReplyKind::WrongTypes: {
        bool changed = false;
        swapTypes(parsed, random, changed);
        // Chance may spare every scalar, or there may be none; replacing the whole value then
        // ensures that the reply still differs.
        if (!changed)
            parsed = otherValue(parsed, random);
        body = parsed.dump();
        break;
    }
    case BadReplyKind::HugeValues: {
        makeHuge(parsed, random);
        if (pick(random, 4) == 0) {
            // Deep enough to hurt a recursive reader, shallow enough for the JSON library.
            std::string deep(400, '[');
            deep += std::string(400, ']');
            body = deep;
        } else {
            body = parsed.dump();
        }
        break;
    }
    case BadReplyKind::HugeBody: {
        nlohmann::json list = nlohmann::json::array();
        const nlohmann::json row = parsed.is_array() && !parsed.empty() ? parsed.front() : parsed;
        std::string dumped = row.dump();
        // The added 1 pays for the comma: an 8-byte row gives 10485760 / 9 = 1165084 rows. A row
        // longer than the target gives none, and the body is "[]".
        const std::size_t rows = (10u << 20) / std::max<std::size_t>(dumped.size() + 1, 1);
        body.reserve(10u << 20);
        body = "[";
        for (std::size_t i = 0; i < rows; ++i) {
            if (i)
                body += ',';
            body += dumped;
        }
        body += "]";
        break;
    }
    case BadReplyKind::Redirect:
        // The client does not follow redirects: what it hands on is the 302 itself.
        return engine::HttpReply{302, "<html><a href=\"http://elsewhere.invalid/\">moved</a></html>"};
    case BadReplyKind::Reset:
        return engine::Error{url + ": connection reset by peer"};
    case BadReplyKind::Count:
        break;
    }
    // Applies to every kind that reaches this point, not just HugeBody: several 100,000-character
    // values can also pass a small limit. The caller then gets an error in place of a reply.
    if (body.size() > maxReplyBytes)
        return engine::Error{url + ": reply longer than " + std::to_string(maxReplyBytes) + " bytes"};
    return engine::HttpReply{200, std::move(body)};
}

} // namespace app::testing
