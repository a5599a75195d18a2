/*
 * Draws three quarters of a ring as a band of triangles and turns it with a repeating rotation
 * tween on the node. show() and hide() start and kill that tween through _turn; draw() builds the
 * same unrotated geometry at each call.
 */
#include "src/component/LoadingSpinner.h"

#include "engine/display/NodeTween.h"
#include "engine/display/RenderContext.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace app {

namespace {

constexpr int SEGMENTS = 48;
constexpr float RING_WIDTH = 5.0f;
constexpr float ARC_TURNS = 0.75f; // the ring shows three quarters and turns

} // namespace

LoadingSpinner::LoadingSpinner(engine::Animator& animator)
    : Node("loadingSpinner")
    , _animator(animator) {
    // Rotation and scale act about the pivot, so it must be the ring's centre or the ring would
    // swing round a corner.
    setPivot(SIZE / 2, SIZE / 2);
    setScale(SCALE);
    setVisible(false);
}

void LoadingSpinner::show() {
    setVisible(true);
    // A repeated show() keeps the running turn, so no second tween adds its rotation.
    if (_turn.isActive())
        return;
    _turn = engine::tweenNode(_animator, *this, engine::Seconds{1.0}, {.repeat = -1})
                .by(engine::NodeProperty::Rotation, 360.0f)
                .tween()
                .handle();
}

void LoadingSpinner::hide() {
    _turn.kill();
    setVisible(false);
}

void LoadingSpinner::draw(engine::RenderContext& context) const {
    const float outer = SIZE / 2;
    const float inner = outer - RING_WIDTH;
    const engine::Color color = engine::Color::fromRgb(COLOR);
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
    // 48 * 0.75 gives 36 steps; the inclusive loop makes 37 vertex pairs for 36 quads.
    const int steps = static_cast<int>(SEGMENTS * ARC_TURNS);
    for (int i = 0; i <= steps; ++i) {
        float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / SEGMENTS;
        float c = std::cos(angle);
        float s = std::sin(angle);
        vertices.push_back({outer + c * outer, outer + s * outer, 0, 0, color});
        vertices.push_back({outer + c * inner, outer + s * inner, 0, 0, color});
        if (i > 0) {
            int base = 2 * (i - 1);
            // Joins the previous outer and inner pair to this one: at i = 1 the triangles are
            // 0,1,2 and 1,3,2.
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        }
    }
    context.drawTriangles(nullptr, vertices, indices);
}

} // namespace app
