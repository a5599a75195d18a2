// Image: shows a texture or atlas region at its logical size (or stretched to a set size),
// optionally grey (locked buttons) or masked to a circle (captured profile pictures).
#pragma once

#include "engine/display/Node.h"
#include "engine/display/Texture.h"

#include <optional>

namespace engine {

class Image : public Node {
public:
    Image() = default;
    explicit Image(TextureRegion region, std::string name = {});
    explicit Image(TexturePtr texture, std::string name = {})
        : Image(TextureRegion::whole(std::move(texture)), std::move(name)) {}

    [[nodiscard]] const TextureRegion& region() const { return _region; }
    void setRegion(TextureRegion region);
    void setTexture(TexturePtr texture) { setRegion(TextureRegion::whole(std::move(texture))); }
    // Shown size; without one the region's logical size.
    [[nodiscard]] Vec2 size() const;
    void setSize(float width, float height);
    void clearSize();
    [[nodiscard]] bool isDesaturated() const { return _desaturated; }
    void setDesaturated(bool grey) { _desaturated = grey; }
    [[nodiscard]] bool hasCircleMask() const { return _circleMask; }
    void setCircleMask(bool masked) { _circleMask = masked; }

    [[nodiscard]] Rect contentBounds() const override;
    [[nodiscard]] bool isOpaque() const override;
    void draw(RenderContext& context) const override;
    [[nodiscard]] std::string describe() const override { return "Image"; }

private:
    void drawCircle(RenderContext& context, const TextureRegion& region) const;

    TextureRegion _region;
    std::optional<Vec2> _size;
    bool _desaturated = false;
    bool _circleMask = false;
};

// Quad: a rectangle of plain colour, or a vertical gradient when the bottom colour differs.
class Quad : public Node {
public:
    Quad() = default;
    Quad(float width, float height, Color color, std::string name = {})
        : Node(std::move(name))
        , _width(std::max(width, 0.0f))
        , _height(std::max(height, 0.0f))
        , _top(color)
        , _bottom(color) {}

    void setSize(float width, float height);
    [[nodiscard]] Color color() const { return _top; }
    void setColor(Color color) { _top = _bottom = color; }
    void setGradient(Color top, Color bottom) {
        _top = top;
        _bottom = bottom;
    }

    [[nodiscard]] Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] bool isOpaque() const override { return _top.a >= 1.0f && _bottom.a >= 1.0f; }
    void draw(RenderContext& context) const override;
    [[nodiscard]] std::string describe() const override { return "Quad"; }

private:
    float _width = 0.0f;
    float _height = 0.0f;
    Color _top;
    Color _bottom;
};

// Circle: a disc of plain colour centred on the node's origin; as a mask it shows what lies
// inside it.
class Circle : public Node {
public:
    explicit Circle(float radius, Color color = {}, std::string name = {})
        : Node(std::move(name))
        , _radius(std::max(radius, 0.0f))
        , _color(color) {}

    [[nodiscard]] float radius() const { return _radius; }
    void setRadius(float radius);
    [[nodiscard]] Color color() const { return _color; }
    void setColor(Color color) { _color = color; }

    [[nodiscard]] Rect contentBounds() const override {
        return {-_radius, -_radius, 2 * _radius, 2 * _radius};
    }
    [[nodiscard]] bool hitsContent(Vec2 local) const override;
    void draw(RenderContext& context) const override;
    [[nodiscard]] std::string describe() const override { return "Circle"; }

private:
    float _radius = 0.0f;
    Color _color;
};

// NineSlice: a region stretched to a size while its corners keep their size. `centre` is the
// fixed centre rectangle in the picture's logical units; edges stretch along one axis only.
class NineSlice : public Node {
public:
    NineSlice(TextureRegion region, Rect centre, std::string name = {});

    void setSize(float width, float height);
    [[nodiscard]] Vec2 size() const { return {_width, _height}; }
    [[nodiscard]] const Rect& centre() const { return _centre; }
    [[nodiscard]] bool isDesaturated() const { return _desaturated; }
    void setDesaturated(bool grey) { _desaturated = grey; }

    [[nodiscard]] Rect contentBounds() const override { return {0, 0, _width, _height}; }
    void draw(RenderContext& context) const override;
    [[nodiscard]] std::string describe() const override { return "NineSlice"; }

private:
    TextureRegion _region;
    Rect _centre;
    float _width = 0.0f;
    float _height = 0.0f;
    bool _desaturated = false;
};

} // namespace engine
