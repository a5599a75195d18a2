// Random: uniform numbers in [0, 1). SeededRandom is the real source (seeded from the system's
// entropy in the app, from a fixed number in tests); ScriptedRandom replays given numbers.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class Random {
public:
    virtual ~Random() = default;
    // Uniform in [0, 1): 0 may come, 1 never does.
    [[nodiscard]] virtual double next() = 0;
};

class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed)
        : _engine(seed) {}
    [[nodiscard]] static SeededRandom fromEntropy();

    [[nodiscard]] double next() override;

private:
    std::mt19937_64 _engine;
};

// Returns the given numbers in order, then starts again. Each must lie in [0, 1).
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::vector<double> values);
    [[nodiscard]] double next() override;

private:
    std::vector<double> _values;
    std::size_t _next = 0;
};

} // namespace engine
