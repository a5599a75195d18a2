// Clock: the server's time, given to everything that reads it, so limits and deadlines can be
// tested with a clock set by hand.
#pragma once

#include <chrono>
#include <cstdint>

namespace server {

class Clock {
public:
    using Time = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    // For deadlines and rates.
    [[nodiscard]] virtual Time now() const = 0;
    // For stored and logged times: Unix seconds.
    [[nodiscard]] virtual std::int64_t unixSeconds() const = 0;
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] Time now() const override { return std::chrono::steady_clock::now(); }
    [[nodiscard]] std::int64_t unixSeconds() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace server
