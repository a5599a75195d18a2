/*
 * Turns pictures, plain shapes and stretched frames into region, rectangle and triangle calls on
 * the RenderContext, in each node's local coordinates. Size setters clamp negatives to zero and
 * call notifyResized only when the resulting size differs, while draw methods change nothing in
 * the node. Greying happens at draw time by asking the renderer for another region, so the stored
 * region keeps its colours. The circle mask and the disc share one ellipse routine and differ only
 * in texture and texture coordinates.
 */
#include "engine/display/Image.h"

#include "engine/display/RenderContext.h"
#include "engine/display/Renderer.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Stores a size clamped to be never negative; true when it changed.
bool storeSize(float& storedWidth, float& storedHeight, float width, float height) {
    // Clamping comes before the comparison, so a negative size set on an already zero one counts
    // as no change and callers send no notice.
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    if (width == storedWidth && height == storedHeight)
        return false;
    storedWidth = width;
    storedHeight = height;
    return true;
}

// A fan of triangles filling the ellipse inside `box`. `texCoord` gives the texture coordinates
// of a point of the box, as fractions of its width and height.
template <typename TexCoord>
void drawEllipse(RenderContext& context, const Texture* texture, const Rect& box, Color color,
                 TexCoord texCoord) {
    constexpr int SEGMENTS = 64;
    auto vertexAt = [&](float fx, float fy) {
        Vec2 uv = texCoord(fx, fy);
        return Vertex{box.x + fx * box.width, box.y + fy * box.height, uv.x, uv.y, color};
    };
    // The centre plus 65 rim points: the last repeats the first angle, which closes the fan
    // without a special case for the final triangle.
    std::array<Vertex, SEGMENTS + 2> vertices;
    std::array<int, SEGMENTS * 3> indices;
    vertices[0] = vertexAt(0.5f, 0.5f);
    for (int i = 0; i <= SEGMENTS; ++i) {
        float angle = 2.0f * std::numbers::pi_v<float> * i / SEGMENTS;
        vertices[i + 1] = vertexAt(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
        // Triangle i joins the centre with rim points i and i + 1; the first rim point has no
        // predecessor and so makes no triangle.
        if (i > 0) {
            indices[(i - 1) * 3] = 0;
            indices[(i - 1) * 3 + 1] = i;
            indices[(i - 1) * 3 + 2] = i + 1;
        }
    }
    context.drawTriangles(texture, vertices, indices);
}

} // namespace

Image::Image(TextureRegion region, std::string name)
    : Node(std::move(name))
    , _region(std::move(region)) {}

void Image::setRegion(TextureRegion region) {
    // Compared through size() rather than the regions themselves: with a set size, a new region of
    // other dimensions leaves the shown size alone and sends no notice.
    Vec2 before = size();
    _region = std::move(region);
    if (size() != before)
        notifyResized();
}

void Image::setSize(float width, float height) {
    Vec2 before = size();
    _size = Vec2{std::max(width, 0.0f), std::max(height, 0.0f)};
    if (size() != before)
        notifyResized();
}

void Image::clearSize() {
    Vec2 before = size();
    // Falls back to the region's logical size, which may equal the size just dropped.
    _size.reset();
    if (size() != before)
        notifyResized();
}

Vec2 Image::size() const {
    if (_size)
        return *_size;
    return {_region.width(), _region.height()};
}

Rect Image::contentBounds() const {
    Vec2 s = size();
    return {0, 0, s.x, s.y};
}

bool Image::isOpaque() const {
    // An untrimmed picture of an opaque texture; a trim frame or the circle leaves margins.
    const TextureRegion& r = _region;
    return r.isValid() && (r.opaque || r.texture->isOpaque()) && !_circleMask && r.frame.x == 0.0f &&
           r.frame.y == 0.0f && r.frame.width == r.source.width && r.frame.height == r.source.height;
}

void Image::draw(RenderContext& context) const {
    if (!_region.isValid())
        return;
    // Without a renderer in the context, a greyed image is drawn in its own colours.
    TextureRegion region =
        _desaturated && context.renderer() ? context.renderer()->desaturated(_region) : _region;
    if (_circleMask) {
        drawCircle(context, region);
        return;
    }
    Vec2 s = size();
    context.drawRegion(region, {0, 0, s.x, s.y});
}

// The picture inside the ellipse that fills the shown size.
void Image::drawCircle(RenderContext& context, const TextureRegion& region) const {
    Vec2 s = size();
    float tw = static_cast<float>(region.texture->pixelWidth());
    float th = static_cast<float>(region.texture->pixelHeight());
    drawEllipse(context, region.texture.get(), {0, 0, s.x, s.y}, Color{}, [&](float fx, float fy) {
        float px = fx * region.source.width, py = fy * region.source.height;
        // A rotated region keeps source width and height as shown, while on the page picture y
        // runs leftwards and picture x downwards. With source {100, 200, 40, 30}, the picture's
        // top left samples page point (130, 200) and its bottom right (100, 240).
        if (region.rotated)
            return Vec2{(region.source.x + region.source.height - py) / tw, (region.source.y + px) / th};
        return Vec2{(region.source.x + px) / tw, (region.source.y + py) / th};
    });
}

void Circle::setRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == _radius)
        return;
    _radius = radius;
    notifyResized();
}

bool Circle::hitsContent(Vec2 local) const {
    // The origin is the centre, so comparing squares needs no root; a point exactly on the rim is
    // a hit.
    return local.x * local.x + local.y * local.y <= _radius * _radius;
}

void Circle::draw(RenderContext& context) const {
    if (_radius <= 0.0f)
        return;
    drawEllipse(context, nullptr, contentBounds(), _color, [](float, float) { return Vec2{}; });
}

void Quad::setSize(float width, float height) {
    if (storeSize(_width, _height, width, height))
        notifyResized();
}

void Quad::draw(RenderContext& context) const {
    if (_top == _bottom) {
        context.fillRect({0, 0, _width, _height}, _top);
        return;
    }
    // Both corners of an edge share its colour, so blending across the two triangles varies only
    // from top to bottom.
    Vertex v[4] = {{0, 0, 0, 0, _top},
                   {_width, 0, 0, 0, _top},
                   {_width, _height, 0, 0, _bottom},
                   {0, _height, 0, 0, _bottom}};
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    context.drawTriangles(nullptr, v, indices);
}

// Starts at the region's logical size, so nothing is stretched until setSize is called.
NineSlice::NineSlice(TextureRegion region, Rect centre, std::string name)
    : Node(std::move(name))
    , _region(std::move(region))
    , _centre(centre)
    , _width(_region.width())
    , _height(_region.height()) {}

void NineSlice::setSize(float width, float height) {
    if (storeSize(_width, _height, width, height))
        notifyResized();
}

void NineSlice::draw(RenderContext& context) const {
    if (!_region.isValid())
        return;
    const TextureRegion region =
        _desaturated && context.renderer() ? context.renderer()->desaturated(_region) : _region;
    float scale = region.scale();
    // Column and row edges in picture pixels (of the trimmed region) and in local units.
    float pictureW = region.source.width, pictureH = region.source.height;
    float offsetX = region.frame.x, offsetY = region.frame.y; // zero unless trimmed
    // The centre is given in logical units, so it is scaled to picture pixels and then shifted by
    // the trim offset.
    float px[4] = {0, _centre.x * scale + offsetX, _centre.right() * scale + offsetX, pictureW};
    float py[4] = {0, _centre.y * scale + offsetY, _centre.bottom() * scale + offsetY, pictureH};
    // A centre reaching past the trimmed picture is cut at its edge; otherwise a cell would sample
    // outside the region's part of the page.
    for (float& v : px)
        v = std::clamp(v, 0.0f, pictureW);
    for (float& v : py)
        v = std::clamp(v, 0.0f, pictureH);
    // Back to logical units, so corners keep their size at any picture scale. With scale 2, a
    // 60-pixel picture and a centre from 10 to 20, px is 0, 20, 40, 60 and both side columns are
    // 10 wide.
    float left = px[1] / scale, right = (px[3] - px[2]) / scale;
    float top = py[1] / scale, bottom = (py[3] - py[2]) / scale;
    // Corners shrink together when the size is below their sum.
    float fx = (left + right) > _width && left + right > 0 ? _width / (left + right) : 1.0f;
    float fy = (top + bottom) > _height && top + bottom > 0 ? _height / (top + bottom) : 1.0f;
    // Continuing that example, a width of 100 gives edges 0, 10, 90, 100. A width of 10 gives fx
    // 0.5 and edges 0, 5, 5, 10, leaving the middle column empty.
    float lx[4] = {0, left * fx, _width - right * fx, _width};
    float ly[4] = {0, top * fy, _height - bottom * fy, _height};
    // Cell edges on whole device pixels, so that no seam shows between the parts.
    if (const Affine& m = context.transform(); m.isAxisAligned() && m.a > 0.0f && m.d > 0.0f) {
        for (float& v : lx)
            v = (std::round(m.a * v + m.tx) - m.tx) / m.a;
        for (float& v : ly)
            v = (std::round(m.d * v + m.ty) - m.ty) / m.d;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect cell{px[col], py[row], px[col + 1] - px[col], py[row + 1] - py[row]};
            Rect dest{lx[col], ly[row], lx[col + 1] - lx[col], ly[row + 1] - ly[row]};
            // Happens when the centre touches a picture edge, or when shrunken corners leave no
            // room between them.
            if (cell.isEmpty() || dest.isEmpty())
                continue;
            TextureRegion part;
            part.texture = region.texture;
            part.rotated = region.rotated;
            // With source {100, 200, 60, 30}, the shown top left cell of 20 x 10 starts at page
            // (120, 200): the top row lies at the right end of the page area.
            if (region.rotated) // see TextureRegion: page position of a shown sub-rectangle
                part.source = {region.source.x + region.source.height - cell.y - cell.height,
                               region.source.y + cell.x, cell.width, cell.height};
            else
                part.source = {region.source.x + cell.x, region.source.y + cell.y, cell.width, cell.height};
            // Marks the part as untrimmed, since the trim offset already went into px and py.
            part.frame = {0, 0, cell.width, cell.height};
            context.drawRegion(part, dest);
        }
    }
}

} // namespace engine
