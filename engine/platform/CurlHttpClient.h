// CurlHttpClient: the real HttpClient on libcurl's multi interface. No threads: pump(), called
// every frame, moves all transfers on; finished ones post their completions to the UI queue.
// Connect time-out 10 s, idle time-out 30 s (less than one byte a second), 60 s for the whole
// exchange, TLS peers verified, only http and https (redirects too). Replies come unencoded
// (none is asked for, an encoded one is refused) and no longer than the request allows.
// libcurl is loaded at the first request or prepare().
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/platform/HttpClient.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace engine {

class UiTaskQueue;

class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::seconds idleTimeout{30};
        std::chrono::milliseconds totalTimeout{60'000};
    };

    explicit CurlHttpClient(UiTaskQueue& queue);
    CurlHttpClient(UiTaskQueue& queue, Options options);
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;
    ~CurlHttpClient() override; // drops every transfer; their completions never run

    // Loads libcurl now rather than at the first request; fails, as every request then does,
    // naming the library when it cannot be loaded.
    Status prepare();

    HttpRequestId send(HttpRequest request, HttpCompletion onDone) override;
    void cancel(HttpRequestId id) override;
    void pump() override;
    [[nodiscard]] std::size_t pendingCount() const override { return _transfers.size() + _posted.size(); }

    // Sleeps until a socket of a transfer is ready or `timeout` passes; for loops without frames
    // (tools, tests). The main loop never calls it.
    void waitForActivity(std::chrono::milliseconds timeout);

    // The libcurl functions the client calls (see the .cpp).
    struct Api;

private:
    struct Transfer;
    struct Multi;

    UiTaskQueue& _queue;
    Options _options;
    std::unique_ptr<Api> _api;
    std::optional<std::string> _loadError; // tried once
    std::unique_ptr<Multi> _multi;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> _transfers;
    std::set<HttpRequestId> _posted; // completions waiting in the queue; cancel removes them
    HttpRequestId _nextId = 1;
    Lifetime _lifetime;
};

} // namespace engine
