// RateLimiter: a token bucket per key (a client address, a learner): `burst` requests at once,
// then `perSecond`. It remembers a bounded number of keys; buckets that have filled up again
// remember nothing and go first.
#pragma once

#include "server/Clock.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    struct Rate {
        double perSecond = 1;
        double burst = 1;
    };

    explicit RateLimiter(Rate rate, std::size_t capacity = 100'000)
        : _rate(rate)
        , _capacity(capacity) {}

    // Takes one token; when none is left, how long until there is one (nothing is taken).
    [[nodiscard]] std::optional<std::chrono::seconds> take(const std::string& key, Clock::Time now);

private:
    struct Bucket {
        double tokens = 0;
        Clock::Time updated{};
    };
    [[nodiscard]] double tokensAt(const Bucket& bucket, Clock::Time now) const;
    void forgetFullBuckets(Clock::Time now);

    Rate _rate;
    std::size_t _capacity;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
};

} // namespace server
