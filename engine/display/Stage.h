// Stage: the root of the display tree, covering the logical stage. While touches are blocked
// (the blocking spinner), nothing below it receives a touch.
#pragma once

#include "engine/display/Node.h"

namespace engine {

class Stage final : public Node {
public:
    Stage(float width, float height)
        : Node("stage")
        , _width(width)
        , _height(height) {}

    [[nodiscard]] float stageWidth() const { return _width; }
    [[nodiscard]] float stageHeight() const { return _height; }
    [[nodiscard]] bool isTouchBlocked() const { return _touchBlocked; }
    void setTouchBlocked(bool blocked) { _touchBlocked = blocked; }
    [[nodiscard]] Color background() const { return _background; }
    void setBackground(Color color) { _background = color; }

    [[nodiscard]] Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "Stage"; }

private:
    float _width;
    float _height;
    bool _touchBlocked = false;
    Color _background{1, 1, 1, 1};
};

} // namespace engine
