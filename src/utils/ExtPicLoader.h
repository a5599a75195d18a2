// ExtPicLoader: a picture at an address (a file of the application folder or a web address)
// made into a texture on the UI thread. A failed fetch, decode or upload to the GPU calls nothing.
#pragma once

#include "engine/core/Pixels.h"
#include "engine/core/Result.h"
#include "engine/display/Texture.h"
#include "engine/platform/HttpClient.h"

#include <functional>
#include <string>

namespace engine {
class PictureLoader;
}

namespace app {

class ExtPicLoader {
public:
    // The renderer's texture maker (Renderer::makeTexture at the pictures' scale).
    using TextureMaker = std::function<engine::Result<engine::TexturePtr>(const engine::Pixels&)>;

    ExtPicLoader(engine::PictureLoader& pictures, TextureMaker makeTexture)
        : _pictures(pictures)
        , _makeTexture(std::move(makeTexture)) {}

    // For a web address the request id, which the platform's HTTP client can cancel; else 0.
    engine::HttpRequestId loadTexture(const std::string& url,
                                      std::function<void(engine::TexturePtr)> onComplete);

private:
    engine::PictureLoader& _pictures;
    TextureMaker _makeTexture;
};

} // namespace app
