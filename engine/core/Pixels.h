// Pixels: a decoded picture in memory, 8-bit RGBA, rows top to bottom, straight alpha.
// What codecs produce and what textures are made from; it knows nothing of the GPU.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    [[nodiscard]] bool isEmpty() const { return width <= 0 || height <= 0; }
};

} // namespace engine
