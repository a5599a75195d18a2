/*
 * Destroys SDL textures only while their renderer is alive, and builds regions that span a whole
 * texture.
 */
#include "engine/display/Texture.h"

#include <SDL.h>

namespace engine {

void SdlTextureDeleter::operator()(SDL_Texture* texture) const {
    if (texture && renderer.isAlive())
        SDL_DestroyTexture(texture);
}

// A zero or negative scale becomes 1, since width() and height() divide by it.
Texture::Texture(SdlTexturePtr texture, int pixelWidth, int pixelHeight, float scale, Alpha alpha)
    : _texture(std::move(texture))
    , _pixelWidth(pixelWidth)
    , _pixelHeight(pixelHeight)
    , _scale(scale > 0.0f ? scale : 1.0f)
    , _alpha(alpha) {}

TextureRegion TextureRegion::whole(TexturePtr texture) {
    TextureRegion region;
    if (!texture)
        return region;
    // Both sizes are read before the pointer is moved into the region.
    auto w = static_cast<float>(texture->pixelWidth());
    auto h = static_cast<float>(texture->pixelHeight());
    region.source = {0, 0, w, h};
    region.frame = {0, 0, w, h};
    region.texture = std::move(texture);
    return region;
}

} // namespace engine
