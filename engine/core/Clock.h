// Clock: the only source of time. RealClock in the app, ManualClock in tests, so every tween,
// timer and animation advances deterministically under test.
#pragma once

#include <chrono>

namespace engine {

using Seconds = std::chrono::duration<double>;

class Clock {
public:
    virtual ~Clock() = default;
    // Time since the clock was created; never goes backwards.
    [[nodiscard]] virtual Seconds now() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    [[nodiscard]] Seconds now() const override;

private:
    std::chrono::steady_clock::time_point _start;
};

class ManualClock final : public Clock {
public:
    [[nodiscard]] Seconds now() const override { return _now; }
    void advance(Seconds delta) { _now += delta; }

private:
    Seconds _now{0.0};
};

} // namespace engine
