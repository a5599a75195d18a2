#include "src/component/EmbedAssets.h"

#include "engine/display/Renderer.h"
#include "engine/platform/PngPictureCodec.h"

namespace app {

const engine::Renderer* EmbedAssets::_renderer = nullptr;
EmbedAssets::Pictures EmbedAssets::_pictures;
std::map<std::string, engine::TexturePtr, std::less<>> EmbedAssets::_cache;

void EmbedAssets::setSource(const engine::Renderer* renderer, Pictures pictures) {
    _renderer = renderer;
    _pictures = std::move(pictures);
    _cache.clear();
}

engine::TexturePtr EmbedAssets::getTexture(std::string_view name) {
    if (auto it = _cache.find(name); it != _cache.end())
        return it->second;
    if (!_renderer || !_pictures)
        return nullptr;
    auto bytes = _pictures(name);
    if (!bytes)
        return nullptr;
    auto pixels = engine::PngPictureCodec{}.decodePng(*bytes);
    if (!pixels)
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
}

} // namespace app
