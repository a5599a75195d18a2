/*
 * Stands in for the network: send() files the request, and nothing happens until a test answers
 * it. The history keeps what was sent, while a separate table holds the completions still owed; a
 * request is pending as long as its id is in that table. An answer travels through the UI queue
 * and looks the id up again on arrival.
 */
#include "engine/platform/FakeHttpClient.h"

#include "engine/core/UiTaskQueue.h"

#include <algorithm>

namespace engine {

HttpRequestId FakeHttpClient::send(HttpRequest request, HttpCompletion onDone) {
    // Zero tells the caller the request was refused; it enters neither history nor table, and its
    // completion never runs.
    if (_refuseSends)
        return 0;
    HttpRequestId id = _nextId++;
    _history.push_back({id, std::move(request)});
    _pending.emplace(id, std::move(onDone));
    return id;
}

void FakeHttpClient::cancel(HttpRequestId id) {
    _pending.erase(id);
}

// Walks the history, so the result is in sending order and lastPending() can take the final one.
std::vector<FakeHttpClient::Sent> FakeHttpClient::pending() const {
    std::vector<Sent> out;
    for (const auto& sent : _history)
        if (_pending.count(sent.id))
            out.push_back(sent);
    return out;
}

std::optional<FakeHttpClient::Sent> FakeHttpClient::lastPending() const {
    auto all = pending();
    if (all.empty())
        return std::nullopt;
    return all.back();
}

bool FakeHttpClient::answer(HttpRequestId id, HttpResult result) {
    auto it = _pending.find(id);
    if (it == _pending.end())
        return false;
    // Stays pending until the queue runs it, so a cancel in between still silences it.
    _queue.post([this, alive = _lifetime.weak(), id, result = std::move(result)]() mutable {
        if (!alive.isAlive())
            return;
        auto it = _pending.find(id);
        if (it == _pending.end())
            return;
        // Moved out and erased before the call, so the completion may send or cancel freely and
        // the id no longer counts as pending. If two answers were queued for one id, the second
        // finds nothing here.
        HttpCompletion onDone = std::move(it->second);
        _pending.erase(it);
        if (onDone)
            onDone(std::move(result));
    });
    return true;
}

bool FakeHttpClient::answerText(HttpRequestId id, std::string body, int status) {
    // From 400 up the body is dropped and the result is an error: 404 becomes "HTTP 404", while
    // 399 still arrives as a reply.
    if (status >= 400)
        return answer(id, Error{"HTTP " + std::to_string(status)});
    return answer(id, HttpReply{status, std::move(body)});
}

bool FakeHttpClient::fail(HttpRequestId id, std::string message) {
    return answer(id, Error{std::move(message)});
}

} // namespace engine
