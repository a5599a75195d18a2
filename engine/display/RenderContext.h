// RenderContext: what a node's draw() uses. Coordinates are the node's local space; the context
// holds the current transform to device pixels and the inherited colour (tints x alpha).
#pragma once

#include "engine/core/Affine.h"
#include "engine/core/Geometry.h"
#include "engine/display/Texture.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

// One vertex of a textured triangle mesh: local position, texture coordinates in [0, 1] of the
// whole texture, and a colour that multiplies the texture (and the inherited colour).
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color color;
};

// A vertex in the target's pixels with its final colour, as the GPU takes it: drawn without
// further transform or tint (see drawDeviceTriangles).
struct DeviceVertex {
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    float u = 0.0f;
    float v = 0.0f;
};

// A colour component in [0, 1] as a byte of a DeviceVertex.
[[nodiscard]] inline std::uint8_t colorByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

class Renderer;

class RenderContext {
public:
    RenderContext(SDL_Renderer* renderer, Rect targetRect);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Local space to device pixels of the current target.
    [[nodiscard]] const Affine& transform() const { return _transform; }
    // Inherited colour: tints multiplied down the tree, alpha in `a`.
    [[nodiscard]] Color color() const { return _color; }
    // Device pixels per local unit (for rendering text and captures sharply).
    [[nodiscard]] float pixelScale() const { return _transform.meanScale(); }
    void setTransform(const Affine& transform) { _transform = transform; }
    void setColor(Color color) { _color = color; }

    // The untrimmed picture of `region` stretched over `dest`; the trim frame is honoured.
    void drawRegion(const TextureRegion& region, const Rect& dest);
    // Pixels `source` of `texture` stretched over `dest`.
    void drawTexture(const Texture& texture, const Rect& source, const Rect& dest);
    void fillRect(const Rect& dest, Color color);
    // Textured triangles (or plain colour when texture is null), drawn in one call.
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices);
    // Triangles the caller has already placed and coloured (the transform and colour above are
    // not applied); `indices` may use any of `vertices`. A straight-alpha texture or none.
    void drawDeviceTriangles(const Texture* texture, std::span<const DeviceVertex> vertices,
                             std::span<const int> indices);

    // Clips later drawing to a local rectangle (its device bounding box) until popClip().
    void pushClip(const Rect& local);
    void popClip();
    // Sets the clip again after the render target changed (SDL drops it then).
    void reapplyClip() { applyClip(); }
    [[nodiscard]] bool isClippedAway() const { return !_clips.empty() && _clips.back().isEmpty(); }
    // Device rectangle that is currently drawn into.
    [[nodiscard]] Rect visibleRect() const { return _clips.empty() ? _targetRect : _clips.back(); }

    [[nodiscard]] SDL_Renderer* sdl() const { return _renderer; }
    // The renderer drawing this pass (for derived textures such as grey variants); may be null.
    [[nodiscard]] Renderer* renderer() const { return _owner; }
    void setRenderer(Renderer* owner) { _owner = owner; }
    [[nodiscard]] int drawCalls() const { return _drawCalls; }

private:
    void applyClip();
    void drawQuad(const Texture& texture, const Rect& source, bool rotated, const Rect& dest);

    SDL_Renderer* _renderer;
    Renderer* _owner = nullptr;
    Rect _targetRect;
    Affine _transform;
    Color _color;
    std::vector<Rect> _clips;
    std::vector<SDL_Vertex> _scratch; // reused between calls
    int _drawCalls = 0;
};

} // namespace engine
