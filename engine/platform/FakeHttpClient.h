// FakeHttpClient: the test double of HttpClient. Keeps every request; a test answers them one by
// one, and the answers reach the callers through the UI queue as real replies do.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/platform/HttpClient.h"

#include <map>
#include <optional>

namespace engine {

class UiTaskQueue;

class FakeHttpClient final : public HttpClient {
public:
    struct Sent {
        HttpRequestId id = 0;
        HttpRequest request;
    };

    explicit FakeHttpClient(UiTaskQueue& queue)
        : _queue(queue) {}

    HttpRequestId send(HttpRequest request, HttpCompletion onDone) override;
    void cancel(HttpRequestId id) override;
    void pump() override {}
    [[nodiscard]] std::size_t pendingCount() const override { return _pending.size(); }

    // Requests not yet answered or cancelled, oldest first.
    [[nodiscard]] std::vector<Sent> pending() const;
    // Every request ever sent, cancelled ones included, oldest first.
    [[nodiscard]] const std::vector<Sent>& history() const { return _history; }
    [[nodiscard]] std::optional<Sent> lastPending() const;

    // Posts the answer to the request's completion. False when the id is not pending.
    bool answer(HttpRequestId id, HttpResult result);
    bool answerText(HttpRequestId id, std::string body, int status = 200);
    bool fail(HttpRequestId id, std::string message = "connection refused");

    // While set, send() refuses to start requests (returns 0 and keeps nothing).
    void setRefuseSends(bool refuse) { _refuseSends = refuse; }

private:
    UiTaskQueue& _queue;
    std::map<HttpRequestId, HttpCompletion> _pending;
    std::vector<Sent> _history;
    HttpRequestId _nextId = 1;
    bool _refuseSends = false;
    Lifetime _lifetime;
};

} // namespace engine
