#include "engine/display/Renderer.h"

#include "engine/display/Node.h"
#include "engine/display/RenderContext.h"
#include "engine/display/Stage.h"

#include <algorithm>

#include <SDL.h>

namespace engine {

namespace {

SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Restores the previous render target when a capture ends, however it ends.
class TargetScope {
public:
    TargetScope(SDL_Renderer* renderer, SDL_Texture* target)
        : _renderer(renderer)
        , _previous(SDL_GetRenderTarget(renderer)) {
        SDL_SetRenderTarget(renderer, target);
    }
    ~TargetScope() { SDL_SetRenderTarget(_renderer, _previous); }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;

private:
    SDL_Renderer* _renderer;
    SDL_Texture* _previous;
};

void unpremultiply(Pixels& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
        unsigned a = pixels.rgba[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (int c = 0; c < 3; ++c)
            pixels.rgba[i + c] =
                static_cast<std::uint8_t>(std::min(255u, (pixels.rgba[i + c] * 255u + a / 2) / a));
    }
}

} // namespace

void desaturatePixels(Pixels& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
        unsigned y =
            (pixels.rgba[i] * 299u + pixels.rgba[i + 1] * 587u + pixels.rgba[i + 2] * 114u + 500u) / 1000u;
        pixels.rgba[i] = pixels.rgba[i + 1] = pixels.rgba[i + 2] = static_cast<std::uint8_t>(y);
    }
}

Renderer::Renderer(SDL_Renderer* renderer)
    : _renderer(renderer) {
    // Plain colour geometry blends like textures do.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

Result<TexturePtr> Renderer::makeTexture(const Pixels& pixels, float scale) const {
    if (pixels.isEmpty() || pixels.rgba.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return Error{"texture: empty or short picture"};
    SdlTexturePtr texture(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                            pixels.width, pixels.height),
                          SdlTextureDeleter{_lifetime.weak()});
    if (!texture)
        return Error{std::string("texture: ") + SDL_GetError()};
    SDL_UpdateTexture(texture.get(), nullptr, pixels.rgba.data(), pixels.width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return TexturePtr(std::make_shared<Texture>(std::move(texture), pixels.width, pixels.height, scale));
}

Result<TexturePtr> Renderer::makeTarget(int pixelWidth, int pixelHeight, float scale) const {
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return Error{"render target: empty size"};
    SdlTexturePtr texture(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                            pixelWidth, pixelHeight),
                          SdlTextureDeleter{_lifetime.weak()});
    if (!texture)
        return Error{std::string("render target: ") + SDL_GetError()};
    SDL_SetTextureBlendMode(texture.get(), premultipliedBlend());
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return TexturePtr(std::make_shared<Texture>(std::move(texture), pixelWidth, pixelHeight, scale,
                                                Texture::Alpha::Premultiplied));
}

TexturePtr Renderer::desaturated(const TexturePtr& texture) {
    if (!texture)
        return nullptr;
    std::erase_if(_greyCache, [](const auto& entry) { return entry.second.source.expired(); });
    if (auto it = _greyCache.find(texture.get()); it != _greyCache.end())
        return it->second.grey;
    // Copy through a render target: textures keep no pixels of their own.
    auto target = makeTarget(texture->pixelWidth(), texture->pixelHeight(), texture->scale());
    if (!target)
        return texture;
    {
        TargetScope scope(_renderer, (*target)->sdl());
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        SDL_BlendMode mode;
        SDL_GetTextureBlendMode(texture->sdl(), &mode);
        SDL_SetTextureBlendMode(texture->sdl(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(_renderer, texture->sdl(), nullptr, nullptr);
        SDL_SetTextureBlendMode(texture->sdl(), mode);
    }
    auto pixels = readPixels(**target);
    if (!pixels)
        return texture;
    if (texture->alpha() == Texture::Alpha::Premultiplied)
        unpremultiply(*pixels);
    desaturatePixels(*pixels);
    auto grey = makeTexture(*pixels, texture->scale());
    if (!grey)
        return texture;
    _greyCache[texture.get()] = {texture, *grey};
    return *grey;
}

void Renderer::drawTree(const Node& node, RenderContext& context, const Affine& toTarget, Color inherited,
                        FrameStats& stats) const {
    if (!node.isVisible() || node.isRemovalPending() || node.alpha() <= 0.0f)
        return;
    Color tint = node.tint();
    Color color = inherited * Color{tint.r, tint.g, tint.b, tint.a * node.alpha()};
    if (color.a <= 0.0f)
        return;
    ++stats.nodes;
    context.setTransform(toTarget);
    context.setColor(color);
    const auto& clip = node.clipRect();
    if (clip)
        context.pushClip(*clip);
    if (!context.isClippedAway()) {
        node.draw(context);
        for (const auto& child : node.children())
            drawTree(*child, context, toTarget * child->localTransform(), color, stats);
    }
    if (clip)
        context.popClip();
}

FrameStats Renderer::renderStage(const Stage& stage, const StageLayout& layout) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    RenderContext context(_renderer, {0, 0, static_cast<float>(layout.screenWidth),
                                      static_cast<float>(layout.screenHeight + 2 * layout.posY)});
    context.setRenderer(this);
    float scale = layout.viewPort.width / static_cast<float>(layout.width);
    Affine toDevice =
        Affine::translation(layout.viewPort.x, layout.viewPort.y) * Affine::scaling(scale, scale);
    context.pushClip(layout.viewPort); // the bands stay black
    context.setTransform(toDevice);
    context.fillRect({0, 0, static_cast<float>(layout.width), static_cast<float>(layout.exactHeight)},
                     stage.background());
    FrameStats stats;
    drawTree(stage, context, toDevice * stage.localTransform(), Color{}, stats);
    context.popClip();
    stats.drawCalls = context.drawCalls();
    return stats;
}

void Renderer::present() {
    SDL_RenderPresent(_renderer);
}

Result<Pixels> Renderer::captureStage(const Stage& stage, const StageLayout& layout) {
    auto target = makeTarget(layout.screenWidth, layout.screenHeight + 2 * layout.posY, 1.0f);
    if (!target)
        return target.error();
    {
        TargetScope scope(_renderer, (*target)->sdl());
        renderStage(stage, layout);
    }
    return readPixels(**target);
}

Result<TexturePtr> Renderer::renderToTexture(const Node& node, const Rect& area, int pixelWidth,
                                             int pixelHeight) {
    if (area.isEmpty())
        return Error{"capture: empty area"};
    auto target = makeTarget(pixelWidth, pixelHeight, pixelWidth / area.width);
    if (!target)
        return target.error();
    TargetScope scope(_renderer, (*target)->sdl());
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    RenderContext context(_renderer, {0, 0, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)});
    context.setRenderer(this);
    Affine toTarget = Affine::scaling(pixelWidth / area.width, pixelHeight / area.height) *
                      Affine::translation(-area.x, -area.y);
    FrameStats stats;
    drawTree(node, context, toTarget, Color{}, stats);
    SDL_RenderSetClipRect(_renderer, nullptr);
    return target;
}

Result<Pixels> Renderer::readPixels(const Texture& texture) {
    Pixels pixels;
    pixels.width = texture.pixelWidth();
    pixels.height = texture.pixelHeight();
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    TargetScope scope(_renderer, texture.sdl());
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.rgba.data(),
                             pixels.width * 4) != 0)
        return Error{std::string("read back: ") + SDL_GetError()};
    if (texture.alpha() == Texture::Alpha::Premultiplied)
        unpremultiply(pixels);
    return pixels;
}

Result<Pixels> Renderer::capture(const Node& node, const Rect& area, int pixelWidth, int pixelHeight) {
    auto texture = renderToTexture(node, area, pixelWidth, pixelHeight);
    if (!texture)
        return texture.error();
    return readPixels(**texture);
}

} // namespace engine
