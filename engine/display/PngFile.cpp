#include "engine/display/PngFile.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Result<Pixels> fromSurface(SDL_Surface* loaded, const std::string& name) {
    SurfacePtr source(loaded);
    if (!source)
        return Error{name + ": not a readable picture (" + IMG_GetError() + ")"};
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!rgba)
        return Error{name + ": cannot convert the picture (" + SDL_GetError() + ")"};
    Pixels pixels;
    pixels.width = rgba->w;
    pixels.height = rgba->h;
    pixels.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(row + static_cast<std::size_t>(y) * rgba->pitch, rgba->w * 4,
                    pixels.rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    return pixels;
}

} // namespace

Result<Pixels> decodePng(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 8)
        return Error{name + ": too short for a PNG"};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return fromSurface(IMG_LoadPNG_RW(rw), name);
}

Result<Pixels> readPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Error{path + ": cannot open"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes, path);
}

Result<std::vector<std::uint8_t>> encodePng(const Pixels& pixels) {
    if (pixels.isEmpty())
        return Error{"png: empty picture"};
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()),
                                                          pixels.width, pixels.height, 32, pixels.width * 4,
                                                          SDL_PIXELFORMAT_ABGR8888));
    if (!surface)
        return Error{std::string("png: ") + SDL_GetError()};
    std::vector<std::uint8_t> bytes;
    // Grows a memory buffer as SDL_image writes.
    SDL_RWops* rw = SDL_AllocRW();
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* ops) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 {
        return -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t {
        return 0;
    };
    rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
        const auto* p = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), p, p + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ops) -> int {
        SDL_FreeRW(ops);
        return 0;
    };
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0)
        return Error{std::string("png: cannot encode (") + IMG_GetError() + ")"};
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
