#include "src/utils/ShuffleArray.h"

#include "engine/core/Assert.h"
#include "engine/platform/Random.h"

#include <algorithm>
#include <cmath>

namespace app {

engine::Random* ShuffleArray::_random = nullptr;

void ShuffleArray::setRandom(engine::Random* random) {
    _random = random;
}

std::size_t ShuffleArray::pick(std::size_t count) {
    ENGINE_ASSERT(_random, "ShuffleArray used before Services::install() handed it a random source");
    const double r = _random->next();
    if (count == 0)
        return 0;
    // r < 1, but r x count may still round up to count.
    const auto index = static_cast<std::size_t>(std::floor(r * static_cast<double>(count)));
    return std::min(index, count - 1);
}

} // namespace app
