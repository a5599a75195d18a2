// PngPictureCodec: the real PictureCodec.
#pragma once

#include "engine/platform/PictureCodec.h"

#include <functional>
#include <string>

namespace engine {

// Fast suits captures made while the learner waits; Small suits files kept or shipped.
enum class PngCompression { Fast, Small };

// libpng's simplified interface: it alone offers the fast compression setting, and it keeps
// the codec free of SDL so it runs before the display exists and on any thread.
class PngPictureCodec final : public PictureCodec {
public:
    PngPictureCodec() = default;
    explicit PngPictureCodec(PngCompression compression)
        : _compression(compression) {}

    [[nodiscard]] Result<Pixels> decodePng(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] Result<std::vector<std::uint8_t>> encodePng(const Pixels& pixels) const override;

private:
    PngCompression _compression = PngCompression::Fast;
};

// Fills `rowCount` rows of 8-bit straight RGBA, from `firstRow` down, into `rgba` (width * 4 bytes
// a row).
using PngRowSource = std::function<Status(int firstRow, int rowCount, std::uint8_t* rgba)>;

// Writes an RGBA PNG file whose rows are asked for `bandRows` at a time, so that a picture
// read back from the GPU (a screenshot) is never held whole. Decodes to the same pixels as
// encodePng's files.
[[nodiscard]] Status writePngFile(const std::string& path, int width, int height, int bandRows,
                                  const PngRowSource& rows, PngCompression compression);

// Largest picture decodePng accepts, in pixels per side; larger headers are refused before any
// memory is taken for them.
inline constexpr int MAX_PICTURE_SIDE = 16384;

} // namespace engine
