#include "engine/platform/PngPictureCodec.h"

#include <cstring>
#include <png.h>

namespace engine {

Result<Pixels> PngPictureCodec::decodePng(std::span<const std::uint8_t> bytes) const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = image.message;
        png_image_free(&image);
        return Error{"PNG: " + message};
    }
    if (image.width == 0 || image.height == 0 || image.width > MAX_PICTURE_SIDE ||
        image.height > MAX_PICTURE_SIDE) {
        png_image_free(&image);
        return Error{"PNG: picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                     " pixels is out of range"};
    }
    image.format = PNG_FORMAT_RGBA;
    Pixels pixels;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    pixels.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return Error{"PNG: " + message};
    }
    return pixels;
}

Result<std::vector<std::uint8_t>> PngPictureCodec::encodePng(const Pixels& pixels) const {
    if (pixels.isEmpty() || pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return Error{"PNG: pixels of " + std::to_string(pixels.width) + " x " +
                     std::to_string(pixels.height) + " with " + std::to_string(pixels.rgba.size()) +
                     " bytes cannot be encoded"};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    if (_compression == PngCompression::Fast)
        image.flags = PNG_IMAGE_FLAG_FAST;

    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.rgba.data(), 0, nullptr))
        return Error{std::string("PNG: ") + image.message};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.rgba.data(), 0, nullptr))
        return Error{std::string("PNG: ") + image.message};
    out.resize(size);
    return out;
}

} // namespace engine
