// ChaosHttpClient: an HttpClient in front of the real one that hands each reply to the application
// at a moment of simulated time it draws, late, lost or turned into a failure as a poor network
// does, or replaced by what a broken server sends (BadReplies).
// For a seed the application sees the same thing every run: a reply is held until its due time on
// the clock, and one that is due before the real reply has come is waited for (isWaitingForReply).
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/HttpClient.h"
#include "tests/robust/BadReplies.h"

#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace engine {
class UiTaskQueue;
}

namespace app::testing {

class ChaosHttpClient final : public engine::HttpClient {
public:
    // What the network does to the requests sent from now on.
    struct Weather {
        double failRate = 0.0;  // of the requests, failed as a reset connection at their due time
        double minDelay = 0.02; // seconds of simulated time until a reply is due
        double maxDelay = 0.3;
        // Of the requests, never answered: the real client's idle time-out fails them.
        double stallRate = 0.0;
        // Of the requests, answered with a malformed reply of the given kind (Count: any kind).
        double badRate = 0.0;
        BadReplyKind badKind = BadReplyKind::Count;
        // When set, only requests whose address holds it get malformed replies.
        std::string badOnly;
    };
    // How long a stalled request waits before it fails, as the real client's idle time-out.
    static constexpr double STALL_SECONDS = 30.0;

    ChaosHttpClient(engine::HttpClient& real, engine::UiTaskQueue& queue, const engine::Clock& clock,
                    std::uint64_t seed);

    void setWeather(const Weather& weather) { _weather = weather; }
    [[nodiscard]] const Weather& weather() const { return _weather; }

    engine::HttpRequestId send(engine::HttpRequest request, engine::HttpCompletion onDone) override;
    void cancel(engine::HttpRequestId id) override;
    void pump() override;
    [[nodiscard]] std::size_t pendingCount() const override { return _exchanges.size() + _posted.size(); }

    // A reply is due but the real one has not come yet: the caller runs frames without moving
    // the clock until it has.
    [[nodiscard]] bool isWaitingForReply() const;
    // When a request was last sent or answered, on the clock.
    [[nodiscard]] engine::Seconds lastActivity() const { return _lastActivity; }
    [[nodiscard]] std::uint64_t sentCount() const { return _sent; }
    // Malformed replies handed to the application, by the request's path (without the query).
    [[nodiscard]] const std::map<std::string, int>& badRepliesByPath() const { return _badByPath; }

private:
    struct Exchange {
        engine::HttpRequestId realId = 0;
        engine::HttpCompletion onDone;
        engine::Seconds due{0.0};
        bool fails = false;
        bool stalls = false;
        std::optional<BadReplyKind> bad;
        std::optional<engine::HttpResult> reply;
        std::string url;
        std::size_t maxReplyBytes = engine::MAX_REPLY_BYTES;
    };

    void deliver(engine::HttpRequestId id, engine::HttpResult result, engine::HttpCompletion onDone);

    engine::HttpClient& _real;
    engine::UiTaskQueue& _queue;
    const engine::Clock& _clock;
    std::mt19937_64 _random;
    Weather _weather;
    std::map<engine::HttpRequestId, Exchange> _exchanges;
    std::set<engine::HttpRequestId> _posted;
    engine::HttpRequestId _nextId = 1;
    engine::Seconds _lastActivity{0.0};
    std::uint64_t _sent = 0;
    std::map<std::string, int> _badByPath;
    engine::Lifetime _lifetime;
};

} // namespace app::testing
