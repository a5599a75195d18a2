#include "engine/display/Renderer.h"

#include "engine/display/Node.h"
#include "engine/display/RenderContext.h"
#include "engine/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include <SDL.h>

namespace engine {

namespace {

SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Multiplies every channel of the target by the source's alpha: a premultiplied picture keeps
// only what the mask covers.
SDL_BlendMode maskBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}

// Mask targets come in steps of this many pixels, so that a node that grows a little each
// frame reuses one target rather than making a new one.
constexpr int TARGET_SIZE_STEP = 64;
// Pooled targets nobody leased for this many frames are freed.
constexpr std::uint64_t TARGET_IDLE_FRAMES = 60;
// Bounds are boxes around what a node draws; text draws a pixel beyond its box for smoothing.
constexpr float CULL_MARGIN_PIXELS = 2.0f;
// Float noise where one band ends and the next begins; a real gap, however thin, shows.
constexpr float SEAM_PIXELS = 1e-3f;

bool supportsBlend(SDL_Renderer* renderer, SDL_BlendMode mode) {
    SDL_Texture* probe =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!probe)
        return false;
    bool ok = SDL_SetTextureBlendMode(probe, mode) == 0;
    SDL_DestroyTexture(probe);
    return ok;
}

// Stops at the first pixel that is not fully opaque, which in pictures with transparency comes soon.
bool isOpaque(const Pixels& pixels) {
    const std::size_t size = static_cast<std::size_t>(pixels.width) * pixels.height * 4;
    for (std::size_t i = 3; i < size; i += 4)
        if (pixels.rgba[i] != 255)
            return false;
    return true;
}

// A DXT5 block starts with its alpha: two end values and sixteen 3-bit indices. The block is
// opaque when every index picks 255: with the first end above the second, indices 0 and 1 are
// the ends and 2-7 lie between them; otherwise 2-5 lie between, 6 is 0 and 7 is 255.
bool isOpaqueAlphaBlock(const std::uint8_t* block) {
    const unsigned a0 = block[0], a1 = block[1];
    std::uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) {
        const unsigned index = (indices >> (3 * i)) & 7u;
        const bool opaque = (index == 0 && a0 == 255) || (index == 1 && a1 == 255) ||
                            (a0 <= a1 && index == 7) || (a0 == 255 && a1 == 255 && index != 6);
        if (!opaque)
            return false;
    }
    return true;
}

bool isOpaque(const CompressedPixels& pixels) {
    const std::size_t size = CompressedPixels::blockBytes(pixels.width, pixels.height, pixels.format);
    for (std::size_t at = 0; at + 16 <= size; at += 16)
        if (!isOpaqueAlphaBlock(&pixels.blocks[at]))
            return false;
    return true;
}

int roundUpToStep(int pixels) {
    return (pixels + TARGET_SIZE_STEP - 1) / TARGET_SIZE_STEP * TARGET_SIZE_STEP;
}

// Restores the previous render target when a capture ends, however it ends, with its view port and
// clip: a grey copy made in the middle of a frame (a screenshot draws into a target too) must not
// leave the rest of the frame unclipped.
class TargetScope {
public:
    TargetScope(SDL_Renderer* renderer, SDL_Texture* target)
        : _renderer(renderer)
        , _previous(SDL_GetRenderTarget(renderer))
        , _clipped(SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_RenderGetViewport(renderer, &_viewport);
        SDL_RenderGetClipRect(renderer, &_clip);
        SDL_SetRenderTarget(renderer, target);
    }
    ~TargetScope() {
        SDL_SetRenderTarget(_renderer, _previous);
        SDL_RenderSetViewport(_renderer, &_viewport);
        SDL_RenderSetClipRect(_renderer, _clipped ? &_clip : nullptr);
    }
    void clear() {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
    }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;

private:
    SDL_Renderer* _renderer;
    SDL_Texture* _previous;
    bool _clipped;
    SDL_Rect _viewport{};
    SDL_Rect _clip{};
};

void unpremultiply(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

void unpremultiply(Pixels& pixels) {
    unpremultiply(std::span<std::uint8_t>(pixels.rgba));
}

} // namespace

void desaturatePixels(Pixels& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
        unsigned y =
            (pixels.rgba[i] * 299u + pixels.rgba[i + 1] * 587u + pixels.rgba[i + 2] * 114u + 500u) / 1000u;
        pixels.rgba[i] = pixels.rgba[i + 1] = pixels.rgba[i + 2] = static_cast<std::uint8_t>(y);
    }
}

// Hands a pooled target back however the masked drawing ends.
class Renderer::TargetLease {
public:
    TargetLease(Renderer& owner, int pixelWidth, int pixelHeight)
        : _owner(owner)
        , _target(owner.leaseTarget(pixelWidth, pixelHeight)) {}
    ~TargetLease() {
        if (_target)
            _owner.endLease(*_target);
    }
    TargetLease(const TargetLease&) = delete;
    TargetLease& operator=(const TargetLease&) = delete;

    [[nodiscard]] const Result<TexturePtr>& target() const { return _target; }

private:
    Renderer& _owner;
    Result<TexturePtr> _target;
};

Renderer::Renderer(SDL_Renderer* renderer)
    : _renderer(renderer)
    , _masksOnGpu(supportsBlend(renderer, maskBlend()) && supportsBlend(renderer, premultipliedBlend())) {
    // Plain colour geometry blends like textures do.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Compressed pictures go to GL directly, so only GL renderers (whose context is current) take them.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0 && info.name &&
        (std::string_view(info.name) == "opengles2" || std::string_view(info.name) == "opengl")) {
        _compressedTexImage =
            reinterpret_cast<CompressedTexImage>(SDL_GL_GetProcAddress("glCompressedTexImage2D"));
        _getError = reinterpret_cast<GetError>(SDL_GL_GetProcAddress("glGetError"));
        _dxt5 =
            _compressedTexImage && _getError && SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc");
    }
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
    auto made = std::make_shared<Texture>(std::move(texture), pixels.width, pixels.height, scale);
    made->setOpaque(isOpaque(pixels));
    return TexturePtr(std::move(made));
}

bool Renderer::supports(BlockFormat format) const {
    switch (format) {
    case BlockFormat::Dxt5:
        return _dxt5;
    }
    return false;
}

Result<TexturePtr> Renderer::makeTexture(const CompressedPixels& pixels, float scale) const {
    if (!supports(pixels.format))
        return Error{"texture: the GPU does not take this block format"};
    std::size_t size = CompressedPixels::blockBytes(pixels.width, pixels.height, pixels.format);
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.blocks.size() < size)
        return Error{"texture: empty or short compressed picture"};
    // SDL makes the GL texture with its sampling state; its storage is then replaced by the blocks.
    SdlTexturePtr texture(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                            pixels.width, pixels.height),
                          SdlTextureDeleter{_lifetime.weak()});
    if (!texture)
        return Error{std::string("texture: ") + SDL_GetError()};
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    if (SDL_GL_BindTexture(texture.get(), nullptr, nullptr) != 0)
        return Error{std::string("texture: ") + SDL_GetError()};
    constexpr unsigned TEXTURE_2D = 0x0DE1; // GL_TEXTURE_2D
    for (int i = 0; i < 8 && _getError() != 0; ++i) {
        // Errors left by SDL's own calls are not this upload's.
    }
    _compressedTexImage(TEXTURE_2D, 0, static_cast<unsigned>(pixels.format), pixels.width, pixels.height, 0,
                        static_cast<int>(size), pixels.blocks.data());
    unsigned error = _getError();
    SDL_GL_UnbindTexture(texture.get());
    if (error != 0)
        return Error{"texture: the GPU refused the compressed picture (GL error " + std::to_string(error) +
                     ")"};
    auto made = std::make_shared<Texture>(std::move(texture), pixels.width, pixels.height, scale);
    made->setOpaque(isOpaque(pixels));
    return TexturePtr(std::move(made));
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

TextureRegion Renderer::desaturated(const TextureRegion& region) {
    if (!region.isValid())
        return region;
    const TexturePtr& texture = region.texture;
    // The page rectangle the region covers: a rotated region lies turned on the page.
    const float pageWidth = region.rotated ? region.source.height : region.source.width;
    const float pageHeight = region.rotated ? region.source.width : region.source.height;
    const int x = std::clamp(static_cast<int>(std::floor(region.source.x)), 0, texture->pixelWidth());
    const int y = std::clamp(static_cast<int>(std::floor(region.source.y)), 0, texture->pixelHeight());
    const int right =
        std::clamp(static_cast<int>(std::ceil(region.source.x + pageWidth)), x, texture->pixelWidth());
    const int bottom =
        std::clamp(static_cast<int>(std::ceil(region.source.y + pageHeight)), y, texture->pixelHeight());
    if (right <= x || bottom <= y)
        return region;
    TextureRegion grey = region;
    grey.source.x -= static_cast<float>(x);
    grey.source.y -= static_cast<float>(y);

    std::erase_if(_greyCache, [](const auto& entry) { return entry.second.source.expired(); });
    const auto key = std::make_tuple(texture.get(), x, y, right - x, bottom - y);
    if (auto it = _greyCache.find(key); it != _greyCache.end()) {
        grey.texture = it->second.grey;
        return grey;
    }
    // Copy through a render target: textures keep no pixels of their own.
    auto target = makeTarget(right - x, bottom - y, texture->scale());
    if (!target)
        return region;
    {
        TargetScope scope(_renderer, (*target)->sdl());
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        SDL_BlendMode mode;
        SDL_GetTextureBlendMode(texture->sdl(), &mode);
        SDL_SetTextureBlendMode(texture->sdl(), SDL_BLENDMODE_NONE);
        const SDL_Rect from{x, y, right - x, bottom - y};
        SDL_RenderCopy(_renderer, texture->sdl(), &from, nullptr);
        SDL_SetTextureBlendMode(texture->sdl(), mode);
    }
    auto pixels = readPixels(**target);
    if (!pixels)
        return region;
    if (texture->alpha() == Texture::Alpha::Premultiplied)
        unpremultiply(*pixels);
    desaturatePixels(*pixels);
    auto made = makeTexture(*pixels, texture->scale());
    if (!made)
        return region;
    _greyCache[key] = {texture, *made};
    grey.texture = *made;
    return grey;
}

namespace {

// A subtree whose bounds lie wholly outside what the target shows. A node without bounds is
// always drawn: it may draw what it does not measure.
bool isOutsideView(const Node& node, const Rect& visible, const Affine& toTarget);

bool isOutsideView(const Node& node, const RenderContext& context, const Affine& toTarget) {
    return isOutsideView(node, context.visibleRect(), toTarget);
}

bool isOutsideView(const Node& node, const Rect& visible, const Affine& toTarget) {
    const Rect& local = node.localBounds();
    if (local.isEmpty())
        return false;
    Rect view = visible;
    view = {view.x - CULL_MARGIN_PIXELS, view.y - CULL_MARGIN_PIXELS, view.width + 2 * CULL_MARGIN_PIXELS,
            view.height + 2 * CULL_MARGIN_PIXELS};
    return toTarget.applyToRect(local).intersection(view).isEmpty();
}

// No rotation or skew, so that the box of the content is what is covered.
bool isUpright(const Affine& m) {
    return m.b == 0.0f && m.c == 0.0f && m.a > 0.0f && m.d > 0.0f;
}

// An opaque node whose content spans the whole width of the view, and the rows of the view it
// covers.
struct Cover {
    const Node* node;
    float top;
    float bottom;
};

// The opaque nodes that span the view's width, in draw order, with nothing between them and the
// stage fading or masking them; a clip counts only when it leaves the whole view to them.
void collectCovers(const Node& node, const Affine& toTarget, const Rect& view, std::vector<Cover>& covers) {
    const Color tint = node.tint();
    if (!node.isVisible() || node.isRemovalPending() || node.alpha() < 1.0f || tint.a < 1.0f)
        return;
    if (node.mask() || isOutsideView(node, view, toTarget))
        return;
    if (const auto& clip = node.clipRect()) {
        const Rect clipped = toTarget.applyToRect(*clip);
        if (!isUpright(toTarget) || clipped.x > view.x || clipped.y > view.y ||
            clipped.right() < view.right() || clipped.bottom() < view.bottom())
            return;
    }
    if (node.isOpaque() && isUpright(toTarget)) {
        const Rect covered = toTarget.applyToRect(node.contentBounds());
        if (covered.x <= view.x && covered.right() >= view.right() && covered.y < view.bottom() &&
            covered.bottom() > view.y)
            covers.push_back({&node, std::max(covered.y, view.y), std::min(covered.bottom(), view.bottom())});
    }
    for (const auto& child : node.children())
        collectCovers(*child, toTarget * child->localTransform(), view, covers);
}

// Whether the rows leave no gap in [top, bottom].
bool coversRows(std::vector<std::pair<float, float>> rows, float top, float bottom) {
    std::sort(rows.begin(), rows.end());
    float reached = top;
    for (const auto& [from, to] : rows) {
        if (from > reached + SEAM_PIXELS)
            return false;
        reached = std::max(reached, to);
    }
    return reached >= bottom - SEAM_PIXELS;
}

// The node to start drawing at: the last in draw order from which on the opaque nodes together
// cover the whole view (a screen's backdrop, or a scene above a list's background), so that
// nothing drawn before it can be seen.
const Node* findOccluder(const Node& stage, const Affine& toStage, const Rect& view) {
    std::vector<Cover> covers;
    collectCovers(stage, toStage, view, covers);
    std::vector<std::pair<float, float>> rows;
    for (auto cover = covers.rbegin(); cover != covers.rend(); ++cover) {
        rows.emplace_back(cover->top, cover->bottom);
        if (coversRows(rows, view.y, view.bottom()))
            return cover->node;
    }
    return nullptr;
}

} // namespace

void Renderer::drawTree(const Node& node, RenderContext& context, const Affine& toTarget, Color inherited,
                        FrameStats& stats) {
    if (!node.isVisible() || node.isRemovalPending() || node.alpha() <= 0.0f)
        return;
    Color tint = node.tint();
    Color color = inherited * Color{tint.r, tint.g, tint.b, tint.a * node.alpha()};
    if (color.a <= 0.0f)
        return;
    if (isOutsideView(node, context, toTarget)) {
        ++stats.culled;
        return;
    }
    if (_occluder) {
        if (&node == _occluder) {
            _occluder = nullptr; // everything from here on is drawn
        } else if (node.isAncestorOf(*_occluder)) {
            drawNode(node, context, toTarget, color, stats, OwnContent::Skip);
            return;
        } else {
            ++stats.occluded;
            return;
        }
    }
    if (node.mask())
        drawMasked(node, context, toTarget, color, stats);
    else
        drawNode(node, context, toTarget, color, stats);
}

void Renderer::drawNode(const Node& node, RenderContext& context, const Affine& toTarget, Color color,
                        FrameStats& stats, OwnContent own) {
    ++stats.nodes;
    context.setTransform(toTarget);
    context.setColor(color);
    const auto& clip = node.clipRect();
    if (clip)
        context.pushClip(*clip);
    if (!context.isClippedAway()) {
        if (own == OwnContent::Draw)
            node.draw(context);
        for (const auto& child : node.children())
            drawTree(*child, context, toTarget * child->localTransform(), color, stats);
    }
    if (clip)
        context.popClip();
}

// The subtree and its mask are drawn offscreen over the device pixels the masked node covers,
// the content is multiplied by the mask's alpha and the result goes onto the target.
void Renderer::drawMasked(const Node& node, RenderContext& context, const Affine& toTarget, Color color,
                          FrameStats& stats) {
    Rect area = toTarget.applyToRect(node.localBounds()).intersection(context.visibleRect());
    if (area.isEmpty())
        return;
    const int x0 = static_cast<int>(std::floor(area.x)), y0 = static_cast<int>(std::floor(area.y));
    const int width = static_cast<int>(std::ceil(area.right())) - x0;
    const int height = static_cast<int>(std::ceil(area.bottom())) - y0;
    const Affine shifted = Affine::translation(static_cast<float>(-x0), static_cast<float>(-y0)) * toTarget;
    const Rect pixels{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const Node& mask = *node.mask();

    TargetLease content(*this, width, height);
    TargetLease coverage(*this, width, height);
    if (!content.target() || !coverage.target()) {
        // No offscreen target: the mask's box is the best that can be done.
        context.setTransform(toTarget);
        context.pushClip(mask.localTransform().applyToRect(mask.localBounds()));
        drawNode(node, context, toTarget, color, stats);
        context.popClip();
        return;
    }
    auto drawOffscreen = [&](const TexturePtr& target, const Node& tree, const Affine& toTree,
                             Color inherited) {
        TargetScope scope(_renderer, target->sdl());
        scope.clear();
        RenderContext offscreen(_renderer, pixels);
        offscreen.setRenderer(this);
        if (&tree == &node)
            drawNode(tree, offscreen, toTree, inherited, stats);
        else
            drawTree(tree, offscreen, toTree, inherited, stats);
        SDL_RenderSetClipRect(_renderer, nullptr);
        stats.drawCalls += offscreen.drawCalls();
    };
    drawOffscreen(*content.target(), node, shifted, color);
    drawOffscreen(*coverage.target(), mask, shifted * mask.localTransform(), Color{});
    auto masked = applyMask(*content.target(), *coverage.target());
    context.reapplyClip(); // changing the target resets SDL's clip
    if (!masked)
        return;
    const Affine savedTransform = context.transform();
    const Color savedColor = context.color();
    context.setTransform(Affine{});
    context.setColor(Color{});
    context.drawTexture(**masked, pixels,
                        {static_cast<float>(x0), static_cast<float>(y0), pixels.width, pixels.height});
    context.setTransform(savedTransform);
    context.setColor(savedColor);
}

Result<TexturePtr> Renderer::applyMask(const TexturePtr& content, const TexturePtr& mask) {
    if (_masksOnGpu) {
        SDL_SetTextureBlendMode(mask->sdl(), maskBlend());
        {
            TargetScope scope(_renderer, content->sdl());
            SDL_RenderCopy(_renderer, mask->sdl(), nullptr, nullptr);
        }
        SDL_SetTextureBlendMode(mask->sdl(), premultipliedBlend());
        return content;
    }
    // The software renderer knows no custom blending: combine read-back pixels.
    auto picture = readPixels(*content);
    auto cover = readPixels(*mask);
    if (!picture)
        return picture.error();
    if (!cover)
        return cover.error();
    for (std::size_t i = 3; i < picture->rgba.size(); i += 4)
        picture->rgba[i] = static_cast<std::uint8_t>((picture->rgba[i] * cover->rgba[i] + 127u) / 255u);
    return makeTexture(*picture, 1.0f);
}

Result<TexturePtr> Renderer::leaseTarget(int pixelWidth, int pixelHeight) {
    const int width = roundUpToStep(pixelWidth), height = roundUpToStep(pixelHeight);
    for (PooledTarget& entry : _targetPool) {
        if (!entry.leased && entry.texture->pixelWidth() == width && entry.texture->pixelHeight() == height) {
            entry.leased = true;
            return entry.texture;
        }
    }
    auto made = makeTarget(width, height, 1.0f);
    if (!made)
        return made.error();
    _targetPool.push_back({*made, _frame, true});
    return *made;
}

void Renderer::endLease(const TexturePtr& target) {
    for (PooledTarget& entry : _targetPool) {
        if (entry.texture == target) {
            entry.leased = false;
            entry.lastUsedFrame = _frame;
        }
    }
}

void Renderer::trimTargetPool() {
    ++_frame;
    std::erase_if(_targetPool, [&](const PooledTarget& entry) {
        return !entry.leased && _frame - entry.lastUsedFrame > TARGET_IDLE_FRAMES;
    });
}

FrameStats Renderer::renderStage(const Stage& stage, const StageLayout& layout) {
    trimTargetPool();
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    RenderContext context(_renderer, {0, 0, static_cast<float>(layout.screenWidth),
                                      static_cast<float>(layout.screenHeight + 2 * layout.posY)});
    context.setRenderer(this);
    float scale = layout.viewPort.width / static_cast<float>(layout.width);
    Affine toDevice =
        Affine::translation(layout.viewPort.x, layout.viewPort.y) * Affine::scaling(scale, scale);
    context.pushClip(layout.viewPort); // the bands stay black
    const Affine toStage = toDevice * stage.localTransform();
    _occluder = findOccluder(stage, toStage, context.visibleRect());
    context.setTransform(toDevice);
    if (!_occluder)
        context.fillRect({0, 0, static_cast<float>(layout.width), static_cast<float>(layout.exactHeight)},
                         stage.background());
    FrameStats stats;
    drawTree(stage, context, toStage, Color{}, stats);
    _occluder = nullptr;
    context.popClip();
    stats.drawCalls += context.drawCalls();
    return stats;
}

Result<TexturePtr> Renderer::renderStageOffscreen(const Stage& stage, const StageLayout& layout) {
    auto target = makeTarget(layout.screenWidth, layout.screenHeight + 2 * layout.posY, 1.0f);
    if (!target)
        return target.error();
    TargetScope scope(_renderer, (*target)->sdl());
    renderStage(stage, layout);
    return target;
}

Result<Pixels> Renderer::captureStage(const Stage& stage, const StageLayout& layout) {
    auto target = renderStageOffscreen(stage, layout);
    if (!target)
        return target.error();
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

Status Renderer::readRows(const Texture& texture, int firstRow, int rowCount, std::uint8_t* rgba) {
    const int width = texture.pixelWidth();
    if (firstRow < 0 || rowCount <= 0 || firstRow + rowCount > texture.pixelHeight())
        return Error{"read back: rows outside the texture"};
    TargetScope scope(_renderer, texture.sdl());
    const SDL_Rect rows{0, firstRow, width, rowCount};
    if (SDL_RenderReadPixels(_renderer, &rows, SDL_PIXELFORMAT_ABGR8888, rgba, width * 4) != 0)
        return Error{std::string("read back: ") + SDL_GetError()};
    if (texture.alpha() == Texture::Alpha::Premultiplied)
        unpremultiply({rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(rowCount) * 4});
    return {};
}

Result<Pixels> Renderer::readPixels(const Texture& texture) {
    Pixels pixels;
    pixels.width = texture.pixelWidth();
    pixels.height = texture.pixelHeight();
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    if (auto status = readRows(texture, 0, pixels.height, pixels.rgba.data()); !status)
        return status.error();
    return pixels;
}

Result<Pixels> Renderer::capture(const Node& node, const Rect& area, int pixelWidth, int pixelHeight) {
    auto texture = renderToTexture(node, area, pixelWidth, pixelHeight);
    if (!texture)
        return texture.error();
    return readPixels(**texture);
}

} // namespace engine
