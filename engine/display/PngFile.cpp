#include "engine/display/PngFile.h"

#include <fstream>
#include <iterator>
#include <png.h>

namespace engine {

// libpng's simplified API: re-entrant, so helper threads decode in parallel.

Result<Pixels> decodePng(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return Error{name + ": not a PNG file"};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Error{name + ": unreadable PNG (" + image.message + ")"};
    image.format = PNG_FORMAT_RGBA;
    Pixels pixels;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    pixels.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return Error{name + ": damaged PNG (" + message + ")"};
    }
    return pixels;
}

Result<Pixels> readPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Error{path + ": cannot open"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes, path);
}

Result<std::vector<std::uint8_t>> encodePng(const Pixels& pixels) {
    if (pixels.isEmpty() || pixels.rgba.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return Error{"png: empty or short picture"};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.rgba.data(), 0, nullptr))
        return Error{std::string("png: cannot encode (") + image.message + ")"};
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.rgba.data(), 0, nullptr))
        return Error{std::string("png: cannot encode (") + image.message + ")"};
    bytes.resize(size);
    return bytes;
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

} // namespace engine
