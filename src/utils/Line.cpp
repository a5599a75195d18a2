/*
 * Keeps a segment as a length, an angle, a thickness and a start, and works out its corners only
 * when asked. lineTo2() and lineTo() both go through shapeAs(), which leaves the position alone,
 * so the caller sets that before appendTo() writes the corners to a batch.
 */
#include "src/utils/Line.h"

#include "engine/display/RenderContext.h"

#include <algorithm>
#include <cmath>

namespace app {

Line::Line(float thickness, engine::Color color)
    : _thickness(std::max(thickness, 0.0f))
    , _color(color) {}

Line& Line::lineTo2(float toX1, float toX2, float toY1, float toY2) {
    shapeAs({std::trunc(toX1), std::trunc(toY2)}, {std::trunc(toX2), std::trunc(toY1)});
    return *this;
}

Line& Line::lineTo(float toX, float toY) {
    shapeAs({0.0f, 0.0f}, {std::trunc(toX), std::trunc(toY)});
    return *this;
}

void Line::shapeAs(engine::Vec2 from, engine::Vec2 to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // From (0, 0) to (30, 40) the length is 50 and the angle about 0.93 radians.
    _length = std::round(std::hypot(dx, dy));
    _rotation = std::atan2(dy, dx);
}

void Line::setThickness(float thickness) {
    // The angle and the length are kept apart from the thickness, so a turned line stays turned.
    _thickness = std::max(thickness, 0.0f);
}

std::array<engine::Vec2, 4> Line::corners() const {
    const float c = std::cos(_rotation);
    const float s = std::sin(_rotation);
    const float half = _thickness / 2;
    auto at = [&](float along, float across) {
        return engine::Vec2{_position.x + along * c - across * s, _position.y + along * s + across * c};
    };
    return {at(0, -half), at(_length, -half), at(_length, half), at(0, half)};
}

void Line::appendTo(std::vector<engine::Vertex>& vertices, std::vector<int>& indices) const {
    // Indices count from the vertices already in the batch: with 8 there, the triangles are 8, 9,
    // 10 and 8, 10, 11.
    const int first = static_cast<int>(vertices.size());
    for (const engine::Vec2& corner : corners())
        vertices.push_back({corner.x, corner.y, 0.0f, 0.0f, _color});
    for (int k : {0, 1, 2, 0, 2, 3})
        indices.push_back(first + k);
}

} // namespace app
