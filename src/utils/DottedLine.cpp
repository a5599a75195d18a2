/*
 * Builds the triangles of every dash once, in the constructor, so drawing just submits the stored
 * buffers.
 */
#include "src/utils/DottedLine.h"

#include "src/utils/Line.h"

#include <algorithm>

namespace app {

DottedLine::DottedLine(float width, float dash, float step, float thickness, engine::Color color)
    : Node("dottedLine")
    , _width(std::max(width, 0.0f))
    , _thickness(std::max(thickness, 0.0f)) {
    setTouchable(false);
    // A step of 0 or less would keep the loop below from ending; such a line stays empty but keeps
    // its bounds.
    if (dash <= 0 || step <= 0)
        return;
    // Only whole dashes fit: width 10, dash 3, step 4 gives dashes at 0 and 4.
    for (float at = 0; at + dash <= _width; at += step) {
        Line piece(_thickness, color);
        piece.lineTo(dash, 0);
        piece.setPosition({at, 0});
        piece.appendTo(_vertices, _indices);
    }
}

engine::Rect DottedLine::contentBounds() const {
    return {0, -_thickness / 2, _width, _thickness};
}

void DottedLine::draw(engine::RenderContext& context) const {
    context.drawTriangles(nullptr, _vertices, _indices);
}

} // namespace app
