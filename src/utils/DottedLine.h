// DottedLine: a horizontal rule of short dashes, drawn in one batch of triangles (the chart's
// gridlines).
#pragma once

#include "engine/display/Node.h"
#include "engine/display/RenderContext.h"

#include <vector>

namespace app {

class DottedLine final : public engine::Node {
public:
    // `width` long, dashes of `dash` every `step` units, `thickness` high, centred on y = 0.
    DottedLine(float width, float dash, float step, float thickness, engine::Color color);

    [[nodiscard]] std::size_t dashCount() const { return _vertices.size() / 4; }

    [[nodiscard]] engine::Rect contentBounds() const override;
    void draw(engine::RenderContext& context) const override;
    [[nodiscard]] std::string describe() const override { return "DottedLine"; }

private:
    float _width;
    float _thickness;
    std::vector<engine::Vertex> _vertices;
    std::vector<int> _indices;
};

} // namespace app
