/*
 * Turns named PNG bytes into textures in two stages: decoding to pixels, which needs no renderer
 * and may run on a helper thread, and making the texture, which needs one. prefetch() leaves a
 * future per name in _decoding; getTexture() takes the pixels from there, or decodes on the spot,
 * and keeps the texture in _cache. This state is static and has no lock, so calls belong on one
 * thread; the helper threads touch neither map.
 */
#include "src/component/EmbedAssets.h"

#include "engine/display/Renderer.h"
#include "engine/platform/PngPictureCodec.h"

namespace app {

const engine::Renderer* EmbedAssets::_renderer = nullptr;
EmbedAssets::Pictures EmbedAssets::_pictures;
std::map<std::string, engine::TexturePtr, std::less<>> EmbedAssets::_cache;
std::map<std::string, std::future<std::optional<engine::Pixels>>, std::less<>> EmbedAssets::_decoding;

namespace {

std::optional<engine::Pixels> decode(const EmbedAssets::Pictures& pictures, std::string_view name) {
    auto bytes = pictures ? pictures(name) : std::nullopt;
    if (!bytes)
        return std::nullopt;
    auto pixels = engine::PngPictureCodec{}.decodePng(*bytes);
    if (!pixels)
        return std::nullopt;
    return std::move(*pixels);
}

} // namespace

void EmbedAssets::setSource(const engine::Renderer* renderer, Pictures pictures) {
    _renderer = renderer;
    _pictures = std::move(pictures);
    // Textures of the previous renderer go, but when a new one is set the decodes begun by
    // prefetch() stay, ready for getTexture().
    _cache.clear();
    if (!_renderer)
        _decoding.clear(); // waits for decodes still running
}

void EmbedAssets::prefetch(const Pictures& pictures, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (_cache.contains(name) || _decoding.contains(name))
            continue;
        // Each thread has its own copy of the source and of the name.
        _decoding.emplace(std::string(name),
                          std::async(std::launch::async,
                                     [pictures, key = std::string(name)] { return decode(pictures, key); }));
    }
}

engine::TexturePtr EmbedAssets::getTexture(std::string_view name) {
    if (auto it = _cache.find(name); it != _cache.end())
        return it->second;
    std::optional<engine::Pixels> pixels;
    if (auto it = _decoding.find(name); it != _decoding.end()) {
        // get() blocks until the helper thread is done and leaves the future empty, so the entry
        // has to go with it.
        pixels = it->second.get();
        _decoding.erase(it);
    } else if (_renderer) {
        pixels = decode(_pictures, name);
    }
    if (!_renderer || !pixels)
        return nullptr;
    auto texture = _renderer->makeTexture(*pixels, PICTURE_SCALE);
    if (!texture)
        return nullptr;
    _cache.emplace(std::string(name), *texture);
    return *texture;
}

void EmbedAssets::dispose(std::string_view name) {
    if (auto it = _cache.find(name); it != _cache.end())
        _cache.erase(it);
}

void EmbedAssets::resetForTests() {
    _renderer = nullptr;
    _pictures = nullptr;
    _cache.clear();
    _decoding.clear();
}

} // namespace app
