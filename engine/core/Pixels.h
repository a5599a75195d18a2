// Pixels: a decoded picture in memory, 8-bit RGBA, rows top to bottom, straight alpha.
// What codecs produce and what textures are made from; it knows nothing of the GPU.
// CompressedPixels: a picture in a block format the GPU samples directly (no decoding).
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

// Block-compressed formats, by their GL enumerants.
enum class BlockFormat : std::uint32_t {
    Dxt5 = 0x83F3, // GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: 16 bytes per 4 x 4 block, straight alpha
};

struct CompressedPixels {
    int width = 0;
    int height = 0;
    BlockFormat format = BlockFormat::Dxt5;
    std::vector<std::uint8_t> blocks; // rows of 4 x 4 blocks, top to bottom

    // Bytes the format needs for the size; a partial block at the edge counts whole.
    [[nodiscard]] static std::size_t blockBytes(int width, int height, BlockFormat format) {
        (void)format; // every format so far has 16-byte blocks
        return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4) * 16;
    }
};

} // namespace engine
