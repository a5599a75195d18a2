// PictureCodec: PNG bytes to Pixels and back. Textures are made from Pixels elsewhere; the codec
// knows nothing of the GPU. Safe to call from helper threads.
#pragma once

#include "engine/core/Pixels.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class PictureCodec {
public:
    virtual ~PictureCodec() = default;

    // Any PNG (palette, grey, 16-bit, with or without alpha) becomes 8-bit straight RGBA.
    [[nodiscard]] virtual Result<Pixels> decodePng(std::span<const std::uint8_t> bytes) const = 0;
    // RGBA PNG, compressed for speed rather than size.
    [[nodiscard]] virtual Result<std::vector<std::uint8_t>> encodePng(const Pixels& pixels) const = 0;
};

} // namespace engine
