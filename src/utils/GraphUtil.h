// GraphUtil: the line chart of the gold earned per day. Its origin is the top left of the
// plotting area; 0 lies on the bottom edge and `max` on the top edge. The segments between the
// points are drawn as one batch of triangles; each point carries a marker picture.
#pragma once

#include "engine/display/Node.h"
#include "engine/display/RenderContext.h"
#include "engine/display/Texture.h"
#include "src/utils/Line.h"

#include <optional>
#include <vector>

namespace app {

class GraphUtil final : public engine::Node {
public:
    static constexpr float LINE_THICKNESS = 3.0f;
    static constexpr engine::Color LINE_COLOR = engine::Color::fromRgb(0xF19143);
    // The marker's top left lies this far left of and above its point.
    static constexpr float MARKER_OFFSET = 10.0f;
    static constexpr const char* MARKER_NAME = "graphPoint";

    // `datas` oldest first; the chart holds them newest first and draws the oldest at x = 0 and
    // each newer one step (width / (count - 1)) to the right. `min` is kept but not drawn: the
    // scale runs from 0. A max of 0 or less puts every point on the bottom edge.
    GraphUtil(std::vector<int> datas, float width, float height, float min, float max,
              std::optional<engine::TextureRegion> marker = std::nullopt);

    // Newest first, as the chart holds them.
    [[nodiscard]] const std::vector<int>& values() const { return _values; }
    // Left to right, oldest first: where each value is drawn.
    [[nodiscard]] const std::vector<engine::Vec2>& points() const { return _points; }
    // Between neighbouring points, oldest to newest, each from the older point.
    [[nodiscard]] const std::vector<Line>& lines() const { return _lines; }
    [[nodiscard]] float minimum() const { return _min; }
    [[nodiscard]] float maximum() const { return _max; }

    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _width, _height}; }
    void draw(engine::RenderContext& context) const override;
    [[nodiscard]] std::string describe() const override { return "GraphUtil"; }

private:
    std::vector<int> _values;
    float _width;
    float _height;
    float _min;
    float _max;
    std::vector<engine::Vec2> _points;
    std::vector<Line> _lines;
    std::vector<engine::Vertex> _vertices;
    std::vector<int> _indices;
};

} // namespace app
