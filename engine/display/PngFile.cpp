#include "engine/display/PngFile.h"

#include "engine/platform/PngPictureCodec.h"

#include <fstream>
#include <iterator>
#include <png.h>

namespace engine {

// The platform codec does the libpng work (re-entrant, so helper threads decode in parallel);
// this file adds names to its messages and the file handling.

Result<Pixels> decodePng(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return Error{name + ": not a PNG file"};
    auto pixels = PngPictureCodec{}.decodePng(bytes);
    if (!pixels)
        return Error{name + ": " + pixels.error().message};
    return pixels;
}

Result<Pixels> readPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Error{path + ": cannot open"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes, path);
}

// Written files are kept (screenshots, generated sheets), so they get the smaller encoding.
Result<std::vector<std::uint8_t>> encodePng(const Pixels& pixels) {
    return PngPictureCodec{PngCompression::Small}.encodePng(pixels);
}

Status writePng(const Pixels& pixels, const std::string& path) {
    auto bytes = encodePng(pixels);
    if (!bytes)
        return bytes.error();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    if (!out)
        return Error{path + ": cannot write"};
    return {};
}

Status writePng(int width, int height, int bandRows, const PngRows& rows, const std::string& path) {
    return writePngFile(path, width, height, bandRows, rows, PngCompression::Small);
}

} // namespace engine
