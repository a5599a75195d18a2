// NodeTween: tweens of node properties on the Animator. The node is the kill-by-target key and
// its lifetime guards the tween, so a tween whose node has been destroyed does nothing.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/display/Node.h"

namespace engine {

enum class NodeProperty { X, Y, ScaleX, ScaleY, Scale, Rotation, Alpha };

[[nodiscard]] inline TweenTarget tweenTarget(const Node& node) {
    return {&node, node.lifetime().weak()};
}

class NodeTween {
public:
    NodeTween(Tween& tween, Node& node)
        : _tween(tween)
        , _node(node) {}

    NodeTween& to(NodeProperty property, float end);
    NodeTween& by(NodeProperty property, float delta);
    [[nodiscard]] Tween& tween() const { return _tween; }

private:
    Tween& _tween;
    Node& _node;
};

// tweenNode(animator, button, Seconds{0.3}, {.ease = Ease::BackOut}).to(NodeProperty::Scale, 1.0f);
NodeTween tweenNode(Animator& animator, Node& node, Seconds duration, TweenOptions options = {});
// The same as a child of `timeline`, at `placement`.
NodeTween tweenNode(Timeline& timeline, Node& node, Seconds duration, TweenOptions options = {},
                    Placement placement = {});
inline void killTweensOf(Animator& animator, const Node& node) {
    animator.killTweensOf(&node);
}
// A call after `delay` that is dropped when the node has gone, and killed with its tweens.
DelayedCall& delayedCall(Animator& animator, Node& node, Seconds delay, std::function<void()> callback);

} // namespace engine
