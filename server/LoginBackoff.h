// LoginBackoff: repeated failed logins for one key (a portal id, a client address) make the
// next attempts wait: after `freeFailures` failures, 2, 4, 8 ... seconds, at most fifteen
// minutes. A success clears the key; so does a quarter of an hour without failures.
#pragma once

#include "server/Clock.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

class LoginBackoff {
public:
    static constexpr std::chrono::seconds LONGEST_WAIT{15 * 60};

    explicit LoginBackoff(int freeFailures, std::size_t capacity = 100'000)
        : _freeFailures(freeFailures)
        , _capacity(capacity) {}

    // How long the key must still wait; nullopt when it may try now.
    [[nodiscard]] std::optional<std::chrono::seconds> wait(const std::string& key, Clock::Time now);
    void failed(const std::string& key, Clock::Time now);
    void succeeded(const std::string& key);

private:
    struct Record {
        int failures = 0;
        Clock::Time last{};
        Clock::Time until{};
    };

    int _freeFailures;
    std::size_t _capacity;
    std::mutex _mutex;
    std::unordered_map<std::string, Record> _records;
};

} // namespace server
