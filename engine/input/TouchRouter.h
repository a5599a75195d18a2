// TouchRouter: single-touch routing. A touch goes to the deepest visible, touchable node under
// it and stays with that node until it ends; a scroll container may claim it, and the first
// target then gets TouchPhase::Cancelled. While the stage blocks touches nothing is delivered.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/input/InputEvent.h"

namespace engine {

class Stage;
class Node;

class TouchRouter {
public:
    explicit TouchRouter(Stage& stage)
        : _stage(stage) {}
    TouchRouter(const TouchRouter&) = delete;
    TouchRouter& operator=(const TouchRouter&) = delete;

    void touchDown(Vec2 position);
    void touchMove(Vec2 position);
    void touchUp(Vec2 position);
    // Ends the touch in progress with TouchPhase::Cancelled (window lost focus, touches blocked).
    void cancel();
    void wheel(Vec2 position, float deltaY);

    // From a TOUCH listener: later phases of the current touch go to `claimer` only.
    void claim(Node& claimer);
    [[nodiscard]] bool isTouching() const { return _active; }
    [[nodiscard]] Node* target() const;

private:
    void deliver(TouchPhase phase, Vec2 position);

    Stage& _stage;
    bool _active = false;
    bool _isDrag = false;
    bool _claimed = false;
    Vec2 _start;
    Node* _target = nullptr;
    WeakLifetime _targetAlive;
};

} // namespace engine
