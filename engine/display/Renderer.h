// Renderer: draws node trees with SDL's renderer, makes textures from Pixels, renders subtrees
// into textures (captures) and reads them back. UI thread only.
#pragma once

#include "engine/core/Affine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Pixels.h"
#include "engine/core/Result.h"
#include "engine/core/StageLayout.h"
#include "engine/display/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

struct SDL_Renderer;

namespace engine {

class Node;
class RenderContext;
class Stage;

struct FrameStats {
    int nodes = 0;
    int drawCalls = 0;
    // Subtrees skipped because their bounds lie outside the view.
    int culled = 0;
    // Subtrees skipped because an opaque node drawn later covers the whole view.
    int occluded = 0;
};

class Renderer {
public:
    // Does not own the SDL renderer (Video does), and must be destroyed before it.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    [[nodiscard]] SDL_Renderer* sdl() const { return _renderer; }

    // `scale` is pixels per logical unit (2 for our art).
    [[nodiscard]] Result<TexturePtr> makeTexture(const Pixels& pixels, float scale) const;
    // Whether the GPU samples the block format directly (GL drivers with the format's extension);
    // otherwise pictures must come as Pixels.
    [[nodiscard]] bool supports(BlockFormat format) const;
    // A texture holding the blocks as they are (a quarter of the memory of RGBA for DXT5).
    [[nodiscard]] Result<TexturePtr> makeTexture(const CompressedPixels& pixels, float scale) const;
    // A grey copy of the region's pixels alone (locked buttons), as a region of a texture of its
    // own: a button greyed on an atlas page costs its own size, not the page's. Made once per
    // region and kept while the source texture lives.
    [[nodiscard]] TextureRegion desaturated(const TextureRegion& region);

    // Draws the stage into the current target (the window): black bands, then the stage with its
    // background colour in the view port. Whatever lies beneath opaque nodes that together cover
    // the whole view, each across its whole width (a screen's backdrop, or a scene above a
    // list's background), is not drawn.
    FrameStats renderStage(const Stage& stage, const StageLayout& layout);
    // Renders the stage offscreen at the screen's size and reads it back.
    [[nodiscard]] Result<Pixels> captureStage(const Stage& stage, const StageLayout& layout);
    // The same drawing left in a render target, for reading back a band of rows at a time.
    [[nodiscard]] Result<TexturePtr> renderStageOffscreen(const Stage& stage, const StageLayout& layout);

    // Renders `node` and its subtree (ignoring the node's own position, scale and rotation) so that
    // `area` of its local space fills a transparent pixelWidth x pixelHeight texture.
    [[nodiscard]] Result<TexturePtr> renderToTexture(const Node& node, const Rect& area, int pixelWidth,
                                                     int pixelHeight);
    // Straight-alpha pixels of a texture made by renderToTexture().
    [[nodiscard]] Result<Pixels> readPixels(const Texture& texture);
    // Straight-alpha rows firstRow.. of such a texture into `rgba` (pixelWidth * 4 bytes a row).
    [[nodiscard]] Status readRows(const Texture& texture, int firstRow, int rowCount, std::uint8_t* rgba);
    [[nodiscard]] Result<Pixels> capture(const Node& node, const Rect& area, int pixelWidth, int pixelHeight);

    // Draws a subtree whose root's own transform to the target is `toTarget`. Subtrees whose
    // bounds lie outside the context's visible rectangle are skipped.
    void drawTree(const Node& node, RenderContext& context, const Affine& toTarget, Color inherited,
                  FrameStats& stats);

    // Whether masks combine on the GPU; the software fallback combines them on the CPU.
    [[nodiscard]] bool masksOnGpu() const { return _masksOnGpu; }

private:
    class TargetLease;

    [[nodiscard]] Result<TexturePtr> makeTarget(int pixelWidth, int pixelHeight, float scale) const;
    enum class OwnContent { Draw, Skip };
    void drawNode(const Node& node, RenderContext& context, const Affine& toTarget, Color color,
                  FrameStats& stats, OwnContent own = OwnContent::Draw);
    void drawMasked(const Node& node, RenderContext& context, const Affine& toTarget, Color color,
                    FrameStats& stats);
    // Multiplies `content` by the alpha of `mask` (both targets of the same size).
    [[nodiscard]] Result<TexturePtr> applyMask(const TexturePtr& content, const TexturePtr& mask);
    // A cleared render target of this size, from the pool; handed back when the lease ends.
    [[nodiscard]] Result<TexturePtr> leaseTarget(int pixelWidth, int pixelHeight);
    void endLease(const TexturePtr& target);
    void trimTargetPool();

    SDL_Renderer* _renderer;
    // The driver's entry for compressed uploads; null where no block format is supported.
    using CompressedTexImage = void (*)(unsigned target, int level, unsigned format, int width, int height,
                                        int border, int size, const void* data);
    using GetError = unsigned (*)();
    CompressedTexImage _compressedTexImage = nullptr;
    GetError _getError = nullptr;
    bool _dxt5 = false;
    struct GreyEntry {
        std::weak_ptr<const Texture> source;
        TexturePtr grey;
    };
    // By source texture and the page rectangle copied (x, y, width, height in pixels).
    std::map<std::tuple<const Texture*, int, int, int, int>, GreyEntry> _greyCache;
    // Masks draw through offscreen targets; they are kept for a while, since a masked node is
    // usually drawn again the next frame at the same size.
    struct PooledTarget {
        TexturePtr texture;
        std::uint64_t lastUsedFrame = 0;
        bool leased = false;
    };
    std::vector<PooledTarget> _targetPool;
    std::uint64_t _frame = 0;
    bool _masksOnGpu = false;
    // While set, the stage pass skips what is drawn before this node, except its ancestors'
    // children on the way to it.
    const Node* _occluder = nullptr;
    // Textures free themselves only while this lives; the SDL renderer frees the rest.
    Lifetime _lifetime;
};

// Converts straight-alpha RGBA to greyscale in place (Rec. 601 luma).
void desaturatePixels(Pixels& pixels);

} // namespace engine
