// Texture: a picture on the GPU, and TextureRegion: a picture inside one (a whole texture or an
// atlas region with its trim frame and rotated flag). Sizes are logical: pixels / scale.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Lifetime.h"

#include <memory>

struct SDL_Texture;

namespace engine {

// Destroys the texture while its renderer lives; once the renderer has gone SDL has freed it
// already (a texture kept in a static past the application's end).
struct SdlTextureDeleter {
    WeakLifetime renderer;
    void operator()(SDL_Texture* texture) const;
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

// Made only on the UI thread, through Renderer::makeTexture (from Pixels) or a capture. Shared
// as shared_ptr<const Texture>: the asset store owns atlas pages, images hold them.
class Texture {
public:
    enum class Alpha { Straight, Premultiplied };

    Texture(SdlTexturePtr texture, int pixelWidth, int pixelHeight, float scale,
            Alpha alpha = Alpha::Straight);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    [[nodiscard]] SDL_Texture* sdl() const { return _texture.get(); }
    [[nodiscard]] int pixelWidth() const { return _pixelWidth; }
    [[nodiscard]] int pixelHeight() const { return _pixelHeight; }
    // Pixels per logical unit: 2 for our art.
    [[nodiscard]] float scale() const { return _scale; }
    [[nodiscard]] float width() const { return _pixelWidth / _scale; }
    [[nodiscard]] float height() const { return _pixelHeight / _scale; }
    [[nodiscard]] Alpha alpha() const { return _alpha; }
    // Every pixel fully opaque (known from the pixels it was made from); false when unknown.
    [[nodiscard]] bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }

private:
    SdlTexturePtr _texture;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    float _scale = 1.0f;
    Alpha _alpha = Alpha::Straight;
    bool _opaque = false;
};

using TexturePtr = std::shared_ptr<const Texture>;

// A picture inside a texture. `source` is the region on the page in pixels as shown (for a
// rotated region the page holds it turned 90 degrees clockwise, covering source.height across
// and source.width down from (source.x, source.y)). `frame` is the untrimmed picture in pixels:
// frame.x, frame.y (zero or negative) are the negative offset of the trimmed pixels inside it.
struct TextureRegion {
    TexturePtr texture;
    Rect source;
    Rect frame;
    bool rotated = false;
    // Every pixel of the region fully opaque (an atlas says so per region); the whole texture's
    // own flag answers for pictures of their own.
    bool opaque = false;

    [[nodiscard]] static TextureRegion whole(TexturePtr texture);
    [[nodiscard]] bool isValid() const { return texture != nullptr; }
    [[nodiscard]] float scale() const { return texture ? texture->scale() : 1.0f; }
    // Logical size of the untrimmed picture.
    [[nodiscard]] float width() const { return frame.width / scale(); }
    [[nodiscard]] float height() const { return frame.height / scale(); }
    // Where the trimmed pixels sit inside the logical frame.
    [[nodiscard]] Rect trimmedRect() const {
        float s = scale();
        return {-frame.x / s, -frame.y / s, source.width / s, source.height / s};
    }
};

} // namespace engine
