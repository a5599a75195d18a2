// Line: one straight segment of a chart, as a rectangle of its length and thickness turned about
// its start. A value, not a node: the chart gathers many lines into one batch of triangles.
#pragma once

#include "engine/core/Geometry.h"

#include <array>
#include <vector>

namespace engine {
struct Vertex;
}

namespace app {

class Line {
public:
    static constexpr engine::Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};

    // A rectangle of length 1 along the x axis.
    explicit Line(float thickness = 1.0f, engine::Color color = BLACK);

    // The segment from (toX1, toY2) to (toX2, toY1), every coordinate cut to a whole unit. The
    // order of the arguments is the chart's own (the later x, then the later point's y first);
    // the caller places the line at (toX1, toY2).
    Line& lineTo2(float toX1, float toX2, float toY1, float toY2);
    // The segment from the line's start to (toX, toY), relative to it.
    Line& lineTo(float toX, float toY);

    // Whole units: the distance rounded.
    [[nodiscard]] float length() const { return _length; }
    // Radians, clockwise from the x axis (y grows downwards), about the start.
    [[nodiscard]] float rotation() const { return _rotation; }
    [[nodiscard]] float thickness() const { return _thickness; }
    // Keeps the length and the angle; never negative.
    void setThickness(float thickness);
    [[nodiscard]] engine::Color color() const { return _color; }
    void setColor(engine::Color color) { _color = color; }

    // Where the start stands in the space the line is drawn in.
    [[nodiscard]] engine::Vec2 position() const { return _position; }
    void setPosition(engine::Vec2 position) { _position = position; }

    // The rectangle's corners in that space, the thickness centred on the segment: start-left,
    // end-left, end-right, start-right.
    [[nodiscard]] std::array<engine::Vec2, 4> corners() const;
    // The rectangle as two untextured triangles added to a batch.
    void appendTo(std::vector<engine::Vertex>& vertices, std::vector<int>& indices) const;

private:
    void shapeAs(engine::Vec2 from, engine::Vec2 to);

    float _length = 1.0f;
    float _rotation = 0.0f;
    float _thickness = 1.0f;
    engine::Color _color = BLACK;
    engine::Vec2 _position;
};

} // namespace app
