#include "src/utils/ExtPicLoader.h"

#include "engine/platform/PictureLoader.h"

namespace app {

engine::HttpRequestId ExtPicLoader::loadTexture(const std::string& url,
                                                std::function<void(engine::TexturePtr)> onComplete) {
    // The texture maker is copied: a picture may arrive after this loader is gone.
    return _pictures.load(
        url, [makeTexture = _makeTexture, onComplete = std::move(onComplete)](engine::Pixels pixels) {
            if (!makeTexture || !onComplete)
                return;
            auto texture = makeTexture(pixels);
            if (texture && *texture)
                onComplete(std::move(*texture));
        });
}

} // namespace app
