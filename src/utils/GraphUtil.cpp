/*
 * Turns a list of values into chart points, line segments and marker pictures, all in the
 * constructor; draw() only hands over the triangles gathered there. The points come first, because
 * both the segments and the markers are placed from them.
 */
#include "src/utils/GraphUtil.h"

#include "engine/display/Image.h"

#include <algorithm>
#include <cmath>

namespace app {

GraphUtil::GraphUtil(std::vector<int> datas, float width, float height, float min, float max,
                     std::optional<engine::TextureRegion> marker)
    : Node("graph")
    , _values(std::move(datas))
    , _width(std::max(width, 0.0f))
    , _height(std::max(height, 0.0f))
    , _min(min)
    , _max(max) {
    setTouchable(false);
    std::reverse(_values.begin(), _values.end());
    const std::size_t count = _values.size();
    const float step = count > 1 ? _width / static_cast<float>(count - 1) : 0.0f;
    const float scale = _max > 0 ? _height / _max : 0.0f;
    // The newest value is the first held and the last drawn.
    for (std::size_t k = 0; k < count; ++k) {
        const int value = _values[count - 1 - k];
        // Y grows downwards, so the value is taken off the height. Values 100, 50, 0 (newest
        // first) on a 200 x 100 chart with max 100 give (0, 100), (100, 50), (200, 0).
        _points.push_back({step * static_cast<float>(k), _height - static_cast<float>(value) * scale});
    }
    for (std::size_t k = 1; k < _points.size(); ++k) {
        const engine::Vec2 older = _points[k - 1];
        const engine::Vec2 newer = _points[k];
        Line line(LINE_THICKNESS, LINE_COLOR);
        line.lineTo2(older.x, newer.x, newer.y, older.y);
        // Cut to whole units just as lineTo2() cuts its ends, so the start matches the measured
        // segment.
        line.setPosition({std::trunc(older.x), std::trunc(older.y)});
        line.appendTo(_vertices, _indices);
        _lines.push_back(line);
    }
    if (!marker)
        return;
    for (const engine::Vec2& point : _points) {
        auto& image = emplaceChild<engine::Image>(*marker, MARKER_NAME);
        image.setPosition(point.x - MARKER_OFFSET, point.y - MARKER_OFFSET);
    }
}

void GraphUtil::draw(engine::RenderContext& context) const {
    context.drawTriangles(nullptr, _vertices, _indices);
}

} // namespace app
