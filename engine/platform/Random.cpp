#include "engine/platform/Random.h"

#include "engine/core/Assert.h"

namespace engine {

SeededRandom SeededRandom::fromEntropy() {
    std::random_device device;
    std::uint64_t seed = (std::uint64_t{device()} << 32) ^ device();
    return SeededRandom(seed);
}

double SeededRandom::next() {
    // The top 53 bits scaled by 2^-53: exactly uniform over the doubles of [0, 1), and never
    // 1.0, which std::generate_canonical can return.
    return static_cast<double>(_engine() >> 11) * 0x1.0p-53;
}

ScriptedRandom::ScriptedRandom(std::vector<double> values)
    : _values(std::move(values)) {
    ENGINE_ASSERT(!_values.empty(), "ScriptedRandom needs at least one number");
    for (double v : _values)
        ENGINE_ASSERT(v >= 0.0 && v < 1.0, "ScriptedRandom numbers must lie in [0, 1)");
}

double ScriptedRandom::next() {
    double v = _values[_next];
    _next = (_next + 1) % _values.size();
    return v;
}

} // namespace engine
