// The app's PNG decoder (pictures from the server and the save record) on arbitrary bytes. The
// first byte chooses whether chunk CRCs are repaired first, so libpng reads past them.
#include "engine/platform/PngPictureCodec.h"
#include "tests/fuzz/PngChunks.h"

#include <cstdlib>

namespace {

// Headers declaring more than this are skipped: the decoder accepts them by design, and zeroing
// hundreds of megabytes per input would leave no time for anything else.
constexpr std::uint64_t MAX_FUZZED_PIXELS = 1u << 20;

std::uint32_t bigEndianAt(const std::basic_string<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::basic_string<std::uint8_t> png(data + 1, size - 1);
    if (data[0] & 1)
        fuzz::fixPngCrcs(png);
    // IHDR's width and height sit at bytes 16 and 20 of a well-formed file.
    if (png.size() >= 24 && std::uint64_t{bigEndianAt(png, 16)} * bigEndianAt(png, 20) > MAX_FUZZED_PIXELS)
        return 0;
    const engine::PngPictureCodec codec;
    const auto pixels = codec.decodePng(std::span<const std::uint8_t>(png.data(), png.size()));
    if (!pixels)
        return 0;
    if (pixels->isEmpty() ||
        pixels->rgba.size() != static_cast<std::size_t>(pixels->width) * pixels->height * 4)
        std::abort();
    // What was decoded encodes again.
    if (!codec.encodePng(*pixels))
        std::abort();
    return 0;
}
