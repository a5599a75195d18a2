/*
 * Follows one touch from down to up and sends its phases to the node hit at the start, even when
 * the finger leaves that node. A down that hits a node sets up the state which moves, the up, a
 * cancel and a claim rely on; without an active touch those calls do nothing. After dispatching,
 * the stage's pending removals are flushed, so the target is held with a weak lifetime and looked
 * up again for each phase.
 */
#include "engine/input/TouchRouter.h"

#include "engine/display/Stage.h"

#include <cmath>

namespace engine {

Node* TouchRouter::target() const {
    return _targetAlive.isAlive() ? _target : nullptr;
}

void TouchRouter::touchDown(Vec2 position) {
    if (_active) // a lost up: end the old touch first
        cancel();
    if (_stage.isTouchBlocked())
        return;
    Node* hit = _stage.hitTest(position);
    if (!hit)
        return;
    _active = true;
    _isDrag = false;
    _claimed = false;
    _start = position;
    _target = hit;
    _targetAlive = hit->lifetime().weak();
    deliver(TouchPhase::Began, position);
}

void TouchRouter::touchMove(Vec2 position) {
    if (!_active)
        return;
    if (_stage.isTouchBlocked()) {
        cancel();
        return;
    }
    // The flag stays set even if the finger returns. An offset of (9, 8) is about 12.04 units and
    // makes a drag; exactly 12 does not.
    if (std::hypot(position.x - _start.x, position.y - _start.y) > TAP_SLOP_UNITS)
        _isDrag = true;
    deliver(TouchPhase::Moved, position);
}

void TouchRouter::touchUp(Vec2 position) {
    if (!_active)
        return;
    if (_stage.isTouchBlocked()) {
        cancel();
        return;
    }
    // Cleared before delivery, so a listener already sees the touch as over and a claim from it
    // has no effect.
    _active = false;
    deliver(TouchPhase::Ended, position);
}

void TouchRouter::cancel() {
    if (!_active)
        return;
    _active = false;
    deliver(TouchPhase::Cancelled, _start);
}

void TouchRouter::claim(Node& claimer) {
    if (!_active || &claimer == target())
        return;
    Node* previous = target();
    // Built before the target changes, so the cancelled event still names the old target.
    TouchEvent cancelled{TouchPhase::Cancelled, _start, _start, _isDrag, previous};
    _target = &claimer;
    _targetAlive = claimer.lifetime().weak();
    _claimed = true;
    // The first target and its ancestors below the claimer learn that the touch is gone.
    for (Node* n = previous; n && n != &claimer; n = n->parent())
        n->dispatchEvent(Event{TOUCH, cancelled, Bubbles::No});
    _stage.flushPendingRemovals();
}

void TouchRouter::wheel(Vec2 position, float deltaY) {
    if (_stage.isTouchBlocked())
        return;
    if (Node* hit = _stage.hitTest(position)) {
        hit->dispatchEvent(Event{WHEEL, WheelEvent{position, deltaY}});
        _stage.flushPendingRemovals();
    }
}

void TouchRouter::deliver(TouchPhase phase, Vec2 position) {
    Node* node = target();
    // The target died during the touch: the rest of the touch is dropped, not handed to another
    // node.
    if (!node) {
        _active = false;
        return;
    }
    TouchEvent touch{phase, position, _start, _isDrag, node};
    // A claimed touch is the claimer's alone.
    node->dispatchEvent(Event{TOUCH, touch, _claimed ? Bubbles::No : Bubbles::Yes});
    _stage.flushPendingRemovals();
}

} // namespace engine
