/*
 * Decides whether a key may make a request now, computing refills from elapsed time when a key is
 * used, so no timer is needed. One mutex in take() guards the map, and both helpers rely on the
 * caller for it.
 */
#include "server/RateLimiter.h"

#include <cmath>

namespace server {

double RateLimiter::tokensAt(const Bucket& bucket, Clock::Time now) const {
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    // With burst 5 and 2 per second, 1 token becomes 4 after 1.5 s and stops at 5 after 10 s. A
    // clock that steps back adds nothing.
    return std::min(_rate.burst, bucket.tokens + std::max(0.0, elapsed) * _rate.perSecond);
}

void RateLimiter::forgetFullBuckets(Clock::Time now) {
    // A full bucket equals the one a new key gets, so dropping it changes no answer.
    std::erase_if(_buckets, [&](const auto& entry) { return tokensAt(entry.second, now) >= _rate.burst; });
    // Still full of keys that are all busy: start over rather than refuse a stranger.
    if (_buckets.size() >= _capacity)
        _buckets.clear();
}

std::optional<std::chrono::seconds> RateLimiter::take(const std::string& key, Clock::Time now) {
    std::lock_guard lock(_mutex);
    auto found = _buckets.find(key);
    if (found == _buckets.end()) {
        if (_buckets.size() >= _capacity)
            forgetFullBuckets(now);
        found = _buckets.emplace(key, Bucket{_rate.burst, now}).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = tokensAt(bucket, now);
    bucket.updated = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return std::nullopt;
    }
    // At 0.25 tokens and 0.5 per second this is 1.5 s, rounded up to 2 so that the token is there
    // on return.
    const double wait = (1 - bucket.tokens) / _rate.perSecond;
    return std::chrono::seconds(static_cast<long long>(std::ceil(wait)));
}

} // namespace server
