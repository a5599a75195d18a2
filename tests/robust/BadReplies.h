// BadReplies: what a broken or hostile server sends back, drawn from a seed. Each reply is made
// from the real reply the server gave, so the wrong shapes and types sit where the client reads.
#pragma once

#include "engine/platform/HttpClient.h"

#include <cstdint>
#include <random>
#include <string>

namespace app::testing {

enum class BadReplyKind {
    NotJson,    // an HTML error page, random bytes, nothing at all, a cut-off reply
    WrongShape, // JSON, but a list for a record, a bare value, the record one level down
    WrongTypes, // the real reply with its values swapped for values of other types
    HugeValues, // numbers past every integer type, 100,000-character texts, deep nesting
    HugeBody,   // 10 MB of JSON
    Redirect,   // 302 to another host, with an HTML body
    Reset,      // the connection drops mid-reply
    Count
};

[[nodiscard]] const char* nameOf(BadReplyKind kind);

// The reply the application sees in place of `real` (the server's own reply, or its failure):
// what the real client makes of the bad bytes, so a body over the request's limit is a failure
// as it would be on the wire.
[[nodiscard]] engine::HttpResult badReply(BadReplyKind kind, const engine::HttpResult& real,
                                          const std::string& url, std::size_t maxReplyBytes,
                                          std::mt19937_64& random);

} // namespace app::testing
