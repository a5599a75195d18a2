/*
 * Sits between the application and the real client and decides the fate of each request in send(),
 * from the seeded generator and the current weather. The exchange then waits in `_exchanges`,
 * where the real client's completion only files its result. pump() picks out what is due, settles
 * the outcome and passes it to deliver(), which moves the id to `_posted` until the queued task
 * runs the application's completion. cancel() therefore looks in both containers.
 */
#include "tests/robust/ChaosHttpClient.h"

#include "engine/core/UiTaskQueue.h"

namespace app::testing {
namespace {

double draw(std::mt19937_64& random) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

std::string pathOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (start == std::string::npos)
        return "/";
    // Without a query, find() gives npos and the length exceeds what is left, so substr() stops at
    // the end.
    return url.substr(start, url.find('?', start) - start);
}

} // namespace

ChaosHttpClient::ChaosHttpClient(engine::HttpClient& real, engine::UiTaskQueue& queue,
                                 const engine::Clock& clock, std::uint64_t seed)
    : _real(real)
    , _queue(queue)
    , _clock(clock)
    , _random(seed) {}

engine::HttpRequestId ChaosHttpClient::send(engine::HttpRequest request, engine::HttpCompletion onDone) {
    const engine::HttpRequestId id = _nextId++;
    Exchange exchange;
    // Copied before the request is moved into the real client; pump() needs both to build a
    // malformed reply.
    exchange.url = request.url;
    exchange.maxReplyBytes = request.maxReplyBytes;
    exchange.onDone = std::move(onDone);
    // Every draw is made for every request, so one weather's rates do not shift another's stream.
    const double delay =
        std::uniform_real_distribution<double>(_weather.minDelay, _weather.maxDelay)(_random);
    const double failDraw = draw(_random);
    const double stallDraw = draw(_random);
    const double badDraw = draw(_random);
    const auto anyKind = static_cast<BadReplyKind>(
        std::uniform_int_distribution<int>(0, static_cast<int>(BadReplyKind::Count) - 1)(_random));
    // Draws lie in [0, 1), so a rate of 0 never hits and 1.0 always does. A failure rules out a
    // stall, and either rules out a malformed reply.
    exchange.fails = failDraw < _weather.failRate;
    exchange.stalls = !exchange.fails && stallDraw < _weather.stallRate;
    const bool chosen = _weather.badOnly.empty() || exchange.url.find(_weather.badOnly) != std::string::npos;
    if (!exchange.fails && !exchange.stalls && chosen && badDraw < _weather.badRate)
        exchange.bad = _weather.badKind == BadReplyKind::Count ? anyKind : _weather.badKind;
    exchange.due = _clock.now() + engine::Seconds{exchange.stalls ? STALL_SECONDS : delay};
    // The real request goes out even when its reply is to be lost: the server may well apply it.
    exchange.realId =
        _real.send(std::move(request), [this, weak = _lifetime.weak(), id](engine::HttpResult result) {
            if (!weak.isAlive())
                return;
            // The exchange may be gone by now, cancelled or already failed at its due time; the
            // late result is dropped.
            if (auto it = _exchanges.find(id); it != _exchanges.end())
                it->second.reply = std::move(result);
        });
    if (exchange.realId == 0)
        return 0;
    _exchanges.emplace(id, std::move(exchange));
    _lastActivity = _clock.now();
    ++_sent;
    return id;
}

void ChaosHttpClient::cancel(engine::HttpRequestId id) {
    if (auto it = _exchanges.find(id); it != _exchanges.end()) {
        _real.cancel(it->second.realId);
        _exchanges.erase(it);
        return;
    }
    // The task stays queued but finds its id gone and leaves onDone uncalled.
    _posted.erase(id);
}

void ChaosHttpClient::pump() {
    _real.pump();
    const engine::Seconds now = _clock.now();
    for (auto it = _exchanges.begin(); it != _exchanges.end();) {
        Exchange& exchange = it->second;
        const bool lost = exchange.fails || exchange.stalls;
        // A lost exchange needs only its due time; the others need the real reply as well.
        if (now < exchange.due || (!lost && !exchange.reply)) {
            ++it;
            continue;
        }
        if (lost) {
            _real.cancel(exchange.realId);
            exchange.reply = engine::Error{exchange.url +
                                           (exchange.fails ? ": connection reset" : ": operation timed out")};
        } else if (exchange.bad) {
            // This draws from the generator send() uses, so the order of sends and deliveries
            // shapes the later draws.
            exchange.reply =
                badReply(*exchange.bad, *exchange.reply, exchange.url, exchange.maxReplyBytes, _random);
            ++_badByPath[pathOf(exchange.url)];
        }
        deliver(it->first, std::move(*exchange.reply), std::move(exchange.onDone));
        it = _exchanges.erase(it);
    }
}

void ChaosHttpClient::deliver(engine::HttpRequestId id, engine::HttpResult result,
                              engine::HttpCompletion onDone) {
    _posted.insert(id);
    _lastActivity = _clock.now();
    // Queued rather than called, since a completion that cancels a request would erase from
    // `_exchanges` while pump() walks it.
    _queue.post([this, weak = _lifetime.weak(), id, result = std::move(result),
                 onDone = std::move(onDone)]() mutable {
        if (!weak.isAlive() || _posted.erase(id) == 0)
            return;
        _lastActivity = _clock.now();
        onDone(std::move(result));
    });
}

bool ChaosHttpClient::isWaitingForReply() const {
    const engine::Seconds now = _clock.now();
    for (const auto& [id, exchange] : _exchanges)
        if (!exchange.fails && !exchange.stalls && !exchange.reply && now >= exchange.due)
            return true;
    return false;
}

} // namespace app::testing
