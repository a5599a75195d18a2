/*
 * Turns drawing requests in a node's local space into SDL calls in device pixels. Pictures go
 * through drawQuad, which picks a plain SDL copy when transform and colour allow it and otherwise
 * builds two triangles for drawTriangles, where the current transform and inherited colour are
 * applied. Device triangles skip that step and reach SDL as given. The draw calls test the top of
 * the clip stack first, so the transform, colour and clip must be set before drawing.
 */
#include "engine/display/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include <SDL.h>

namespace engine {

namespace {

// Device vertices go to SDL as they are.
static_assert(sizeof(DeviceVertex) == sizeof(SDL_Vertex));
// Equal sizes alone would not catch reordered fields, and drawDeviceTriangles reinterprets the
// vertex array without converting it.
static_assert(offsetof(DeviceVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DeviceVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DeviceVertex, u) == offsetof(SDL_Vertex, tex_coord));

SDL_Color toSdl(Color c) {
    return {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)};
}

// Decides whether the inherited colour would change nothing; components above 1 count as 1, as
// colorByte clamps them.
bool isOpaqueWhite(Color c) {
    return c.r >= 1.0f && c.g >= 1.0f && c.b >= 1.0f && c.a >= 1.0f;
}

// An opaque picture drawn unfaded replaces what lies beneath, so it needs no blending, which a
// software rasteriser spends much of a full-screen picture's time on. Its blend mode is set at
// every use, since faded or tinted drawing of the same texture blends.
void blendUnlessOpaque(const Texture* texture, bool opaqueDraw) {
    // Other textures keep the blend mode they were given, such as the premultiplied one of render
    // targets.
    if (texture && texture->isOpaque())
        SDL_SetTextureBlendMode(texture->sdl(), opaqueDraw ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

} // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, Rect targetRect)
    : _renderer(renderer)
    , _targetRect(targetRect) {}

RenderContext::~RenderContext() = default;

void RenderContext::drawRegion(const TextureRegion& region, const Rect& dest) {
    // The frame's size is a divisor below, so an empty frame must stop here.
    if (!region.texture || region.frame.width <= 0 || region.frame.height <= 0)
        return;
    // Map the trimmed pixels into the destination in proportion to the untrimmed frame.
    float sx = dest.width / region.frame.width;
    float sy = dest.height / region.frame.height;
    // With a frame x of -10 and width 100, a source 80 wide and a dest 200 wide at x 0, sx is 2
    // and the pixels land at x 20, 160 wide.
    Rect trimmed{dest.x - region.frame.x * sx, dest.y - region.frame.y * sy, region.source.width * sx,
                 region.source.height * sy};
    drawQuad(*region.texture, region.source, region.rotated, trimmed);
}

void RenderContext::drawTexture(const Texture& texture, const Rect& source, const Rect& dest) {
    drawQuad(texture, source, false, dest);
}

void RenderContext::drawQuad(const Texture& texture, const Rect& source, bool rotated, const Rect& dest) {
    if (isClippedAway() || _color.a <= 0.0f || dest.isEmpty())
        return;
    const Affine& m = _transform;
    float lengthX = std::hypot(m.a, m.b);
    float lengthY = std::hypot(m.c, m.d);
    // The axes must be perpendicular within a tolerance relative to their lengths, and the
    // determinant positive, because the copy path below passes SDL only a size and an angle, with
    // no skew or flip.
    bool noSkew = std::abs(m.a * m.c + m.b * m.d) < 1e-4f * lengthX * lengthY && m.determinant() > 0.0f;
    if (!rotated && noSkew && isOpaqueWhite(_color) && texture.alpha() == Texture::Alpha::Straight) {
        // Plain and rotated pictures take the renderer's copy path.
        Vec2 centre = m.apply({dest.x + dest.width / 2, dest.y + dest.height / 2});
        // SDL turns a copy about the centre of its destination, so the unrotated rectangle is
        // built around the transformed centre.
        float w = dest.width * lengthX;
        float h = dest.height * lengthY;
        SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        // One texel per device pixel (text, captures): land on whole pixels so it stays sharp.
        if (std::abs(w - source.width) < 0.5f && std::abs(h - source.height) < 0.5f) {
            dst = {std::round(dst.x), std::round(dst.y), source.width, source.height};
        }
        SDL_Rect src{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                     static_cast<int>(source.height)};
        // SDL wants degrees, clockwise on screen; with y pointing down, a = 0 and b = 1 give 90.
        double angle = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
        blendUnlessOpaque(&texture, true);
        if (std::abs(angle) < 1e-3)
            SDL_RenderCopyF(_renderer, texture.sdl(), &src, &dst);
        else
            SDL_RenderCopyExF(_renderer, texture.sdl(), &src, &dst, angle, nullptr, SDL_FLIP_NONE);
        ++_drawCalls;
        return;
    }
    float tw = static_cast<float>(texture.pixelWidth());
    float th = static_cast<float>(texture.pixelHeight());
    Vertex v[4];
    // Corners run clockwise from the top-left and stay in local space, since drawTriangles applies
    // the transform.
    v[0] = {dest.x, dest.y, 0, 0, Color{}};
    v[1] = {dest.right(), dest.y, 0, 0, Color{}};
    v[2] = {dest.right(), dest.bottom(), 0, 0, Color{}};
    v[3] = {dest.x, dest.bottom(), 0, 0, Color{}};
    if (!rotated) {
        float u0 = source.x / tw, v0 = source.y / th;
        float u1 = source.right() / tw, v1 = source.bottom() / th;
        v[0].u = u0, v[0].v = v0;
        v[1].u = u1, v[1].v = v0;
        v[2].u = u1, v[2].v = v1;
        v[3].u = u0, v[3].v = v1;
    } else {
        // Stored turned 90 degrees clockwise: the picture's top-left is the page's top-right.
        float u0 = source.x / tw, v0 = source.y / th;
        // Width and height swap on the page: a 40 by 20 picture stored at (10, 30) covers x 10 to
        // 30 and y 30 to 70, so its top-left corner samples (30, 30).
        float u1 = (source.x + source.height) / tw, v1 = (source.y + source.width) / th;
        v[0].u = u1, v[0].v = v0;
        v[1].u = u1, v[1].v = v1;
        v[2].u = u0, v[2].v = v1;
        v[3].u = u0, v[3].v = v0;
    }
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(&texture, v, indices);
}

void RenderContext::fillRect(const Rect& dest, Color color) {
    Vertex v[4] = {{dest.x, dest.y, 0, 0, color},
                   {dest.right(), dest.y, 0, 0, color},
                   {dest.right(), dest.bottom(), 0, 0, color},
                   {dest.x, dest.bottom(), 0, 0, color}};
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(nullptr, v, indices);
}

void RenderContext::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices) {
    if (vertices.empty() || isClippedAway() || _color.a <= 0.0f)
        return;
    auto& out = _scratch;
    // The buffer keeps its capacity between calls, so it allocates only when a mesh is larger than
    // those before.
    out.resize(vertices.size());
    bool premultiplied = texture && texture->alpha() == Texture::Alpha::Premultiplied;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& in = vertices[i];
        Vec2 p = _transform.apply({in.x, in.y});
        Color c = in.color * _color;
        // White at alpha 0.5 becomes 0.5 in all four channels, byte 128.
        if (premultiplied) // a premultiplied texture fades by scaling all four channels
            c = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        out[i].position = {p.x, p.y};
        out[i].color = toSdl(c);
        out[i].tex_coord = {in.u, in.v};
    }
    // Vertex colours may fade the picture, and an earlier plain copy may have left this texture
    // with blending off.
    blendUnlessOpaque(texture, false);
    // Without indices SDL takes the vertices in order, three to a triangle.
    SDL_RenderGeometry(_renderer, texture ? texture->sdl() : nullptr, out.data(),
                       static_cast<int>(out.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
    ++_drawCalls;
}

void RenderContext::drawDeviceTriangles(const Texture* texture, std::span<const DeviceVertex> vertices,
                                        std::span<const int> indices) {
    // The inherited alpha is not tested here because it does not apply to these vertices.
    if (vertices.empty() || isClippedAway())
        return;
    blendUnlessOpaque(texture, false);
    SDL_RenderGeometry(_renderer, texture ? texture->sdl() : nullptr,
                       reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
    ++_drawCalls;
}

// Uses the transform in force now, so set it first; later transform changes do not move the clip.
// Intersecting with the current clip means a nested one can only shrink the visible area.
void RenderContext::pushClip(const Rect& local) {
    Rect device = _transform.applyToRect(local);
    Rect current = visibleRect();
    // An empty intersection is pushed too, so that each push still pairs with one popClip.
    _clips.push_back(current.intersection(device));
    applyClip();
}

void RenderContext::popClip() {
    if (!_clips.empty())
        _clips.pop_back();
    applyClip();
}

void RenderContext::applyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const Rect& r = _clips.back();
    // SDL keeps its previous clip meanwhile, so code drawing directly through sdl() has to check
    // isClippedAway itself.
    if (r.isEmpty())
        return; // nothing is drawn while clipped away
    // Rounds outward to keep partly covered pixels: 10.3 to 20.2 becomes 10 to 21, a width of 11.
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.right())), y1 = static_cast<int>(std::ceil(r.bottom()));
    SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(_renderer, &clip);
}

} // namespace engine
