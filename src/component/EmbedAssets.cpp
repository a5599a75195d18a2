#include "src/component/EmbedAssets.h"

#include "art/embedded/EmbeddedPictures.h"
#include "engine/display/Renderer.h"
#include "engine/platform/PngPictureCodec.h"

namespace app {

const engine::Renderer* EmbedAssets::_renderer = nullptr;
std::map<std::string, engine::TexturePtr, std::less<>> EmbedAssets::_cache;

void EmbedAssets::setRenderer(const engine::Renderer* renderer) {
    _renderer = renderer;
    _cache.clear();
}

engine::TexturePtr EmbedAssets::getTexture(std::string_view name) {
    if (auto it = _cache.find(name); it != _cache.end())
        return it->second;
    if (!_renderer)
        return nullptr;
    auto bytes = art::embeddedPicture(name);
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
    _cache.clear();
}

} // namespace app
