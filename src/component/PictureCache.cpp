/*
 * Keeps one map entry per address, holding the texture and the callbacks waiting for it. request()
 * creates the entry and starts the load, arrived() stores the result and runs the callbacks, and
 * find() reads what is there.
 */
#include "src/component/PictureCache.h"

#include "engine/display/Renderer.h"
#include "engine/input/Application.h"
#include "engine/platform/PictureLoader.h"
#include "engine/platform/PngPictureCodec.h"
#include "src/app/Services.h"
#include "src/utils/ExtPicLoader.h"

namespace app {

PictureCache::PictureCache() {
    auto* application = Services::application();
    // Leaves _pictures null; request() then still records addresses but loads nothing.
    if (!application || !Services::platform().http)
        return;
    const engine::PictureCodec* codec = Services::codec();
    if (!codec) {
        // The loader is given this codec by reference, so _ownCodec is declared before _loader and
        // is destroyed after it.
        _ownCodec = std::make_unique<engine::PngPictureCodec>();
        codec = _ownCodec.get();
    }
    _loader = std::make_unique<engine::PictureLoader>(Services::http(), *codec, application->tasks());
    // Profile pictures are drawn at one unit per pixel (142 x 142 units), then sized by their frame.
    _pictures = std::make_unique<ExtPicLoader>(*_loader, [application](const engine::Pixels& pixels) {
        return application->renderer().makeTexture(pixels, 1.0f);
    });
}

// Defined here because the unique_ptr members need their complete types, which the header only
// forward-declares.
PictureCache::~PictureCache() = default;

engine::TexturePtr PictureCache::find(const std::string& url) const {
    auto found = _entries.find(url);
    return found == _entries.end() ? nullptr : found->second.texture;
}

void PictureCache::request(const std::string& url, Ready onReady) {
    if (url.empty())
        return;
    auto [entry, isNew] = _entries.try_emplace(url);
    // For a picture already present onReady is dropped without a call; find() returns that one at
    // once.
    if (onReady && !entry->second.texture)
        entry->second.waiting.push_back(std::move(onReady));
    // An existing entry means the load was already started, whether it is pending, done or failed.
    if (!isNew || !_pictures)
        return;
    // The guard ties the callback to _lifetime, so a late arrival does not touch a destroyed
    // cache.
    _pictures->loadTexture(
        url, _lifetime.guard([this, url](engine::TexturePtr texture) { arrived(url, std::move(texture)); }));
}

void PictureCache::arrived(const std::string& url, engine::TexturePtr texture) {
    auto found = _entries.find(url);
    if (found == _entries.end())
        return;
    found->second.texture = texture;
    // The callbacks may ask for more pictures; they run from a list of their own.
    std::vector<Ready> waiting = std::move(found->second.waiting);
    found->second.waiting.clear();
    for (auto& ready : waiting)
        ready(texture);
}

} // namespace app
