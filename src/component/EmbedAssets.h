// EmbedAssets: the pictures compiled into the executable (the backdrop, the intro screen's bottom
// picture and the logo), so they show before any asset folder has loaded. Textures are made on
// the first request and cached by name; pictures may be decoded ahead, while the window opens.
#pragma once

#include "engine/core/Pixels.h"
#include "engine/display/Texture.h"

#include <cstdint>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Renderer;
}

namespace app {

class EmbedAssets {
public:
    EmbedAssets() = delete;

    static constexpr const char* BACKGROUND = "BACKGROUND";
    static constexpr const char* INTRO_BOTTOM = "INTRO_BOTTOM";
    static constexpr const char* LOGO = "LOGO";
    // The art is drawn at twice the logical size.
    static constexpr float PICTURE_SCALE = 2.0f;

    // The PNG bytes of an embedded picture, or none for an unknown name.
    using Pictures = std::function<std::optional<std::span<const std::uint8_t>>(std::string_view name)>;

    // The renderer that makes the textures and the bytes they are made of; Root sets both. A null
    // renderer forgets every texture.
    static void setSource(const engine::Renderer* renderer, Pictures pictures);
    // Starts decoding these pictures on helper threads, before any renderer exists (the start's
    // first frame shows them); getTexture() then waits for a decode still running.
    static void prefetch(const Pictures& pictures, std::initializer_list<std::string_view> names);
    // The cached texture, made on the first request; null for an unknown name or without a renderer.
    [[nodiscard]] static engine::TexturePtr getTexture(std::string_view name);
    // Releases the texture; a later request makes it again.
    static void dispose(std::string_view name);

    static void resetForTests();

private:
    static const engine::Renderer* _renderer;
    static Pictures _pictures;
    static std::map<std::string, engine::TexturePtr, std::less<>> _cache;
    static std::map<std::string, std::future<std::optional<engine::Pixels>>, std::less<>> _decoding;
};

} // namespace app
