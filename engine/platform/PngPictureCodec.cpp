/*
 * Converts between PNG and RGBA pixels along two separate paths through libpng. The codec's two
 * methods use the simplified png_image interface on whole pictures in memory. writePngFile uses
 * the classic row interface instead: it owns the file, the libpng structures and one band of rows,
 * and lends them to encodeRows, which alternates between asking the row source for a band and
 * writing it. Failures come back as Error values on both paths.
 */
#include "engine/platform/PngPictureCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <png.h>
#include <vector>

namespace engine {

Result<Pixels> PngPictureCodec::decodePng(std::span<const std::uint8_t> bytes) const {
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = image.message;
        png_image_free(&image);
        return Error{"PNG: " + message};
    }
    // Only the header has been read so far, so the size is judged before the pixel buffer exists.
    // It is compared while still unsigned, which makes the casts to int below lossless.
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
    // With the format set to RGBA this is width * height * 4: a 142 x 142 picture takes 80656
    // bytes. The format must be set first, since the macro reads it.
    pixels.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return Error{"PNG: " + message};
    }
    return pixels;
}

Result<std::vector<std::uint8_t>> PngPictureCodec::encodePng(const Pixels& pixels) const {
    // libpng gets a bare pointer and trusts the dimensions, so a buffer shorter than width *
    // height * 4 would be read past its end.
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
    // Finds the exact size by running the encoder without storing its output, so the picture is
    // compressed twice in all. A row stride of 0 means rows packed without gaps.
    if (!png_image_write_get_memory_size(image, size, 0, pixels.rgba.data(), 0, nullptr))
        return Error{std::string("PNG: ") + image.message};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.rgba.data(), 0, nullptr))
        return Error{std::string("PNG: ") + image.message};
    out.resize(size);
    return out;
}

namespace {

// Owns the two libpng structures, and copes with either one missing when creation stopped halfway.
// It lives in the caller's frame, so the longjmp in encodeRows does not skip its destructor.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The libpng half: it reports errors by longjmp, so this frame holds nothing with a destructor
// and nothing it changes after setjmp lives in it. False when libpng failed; `status` holds a
// failure of the row source.
bool encodeRows(const PngWriter& writer, std::FILE* file, int width, int height, std::uint8_t* band,
                int bandRows, const PngRowSource& rows, PngCompression compression, Status& status) {
    // Any libpng call below that fails lands here a second time, with a non-zero result.
    if (setjmp(png_jmpbuf(writer.png)))
        return false;
    png_init_io(writer.png, file);
    if (compression == PngCompression::Fast) {
        png_set_compression_level(writer.png, 1);
        png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(writer.png, writer.info);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // With 1080 rows and bands of 64, sixteen full bands cover rows 0 to 1023 and the last asks
    // for the remaining 56.
    for (int first = 0; first < height; first += bandRows) {
        const int count = std::min(bandRows, height - first);
        status = rows(first, count, band);
        // True here means only that libpng did not fail; the caller must look at status next to
        // learn that the source gave up.
        if (!status)
            return true;
        for (int row = 0; row < count; ++row)
            png_write_row(writer.png, band + stride * static_cast<std::size_t>(row));
    }
    png_write_end(writer.png, writer.info);
    return true;
}

} // namespace

Status writePngFile(const std::string& path, int width, int height, int bandRows, const PngRowSource& rows,
                    PngCompression compression) {
    if (width <= 0 || height <= 0 || bandRows <= 0)
        return Error{path + ": no picture to write"};
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return Error{path + ": cannot write"};
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer.png)
        writer.info = png_create_info_struct(writer.png);
    if (!writer.info)
        return Error{path + ": PNG: out of memory"};
    // A band never needs more rows than the picture has, so a large bandRows costs no extra
    // memory.
    bandRows = std::min(bandRows, height);
    std::vector<std::uint8_t> band(static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(bandRows));
    Status status;
    if (!encodeRows(writer, file.get(), width, height, band.data(), bandRows, rows, compression, status))
        return Error{path + ": PNG: cannot encode"};
    if (!status)
        return status;
    // The error flag has to be read before fclose ends the stream. fclose writes out what is still
    // buffered, so a full disk may show only in its result. release() keeps FileCloser from
    // closing the file a second time.
    const bool failed = std::ferror(file.get()) != 0;
    if (std::fclose(file.release()) != 0 || failed)
        return Error{path + ": cannot write"};
    return {};
}

} // namespace engine
