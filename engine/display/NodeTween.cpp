/*
 * Animates node properties by handing the tween engine a pair of functions, one that reads a
 * property and one that writes it. tweenNode() creates the tween under the node's target key and
 * wraps it in a NodeTween, whose to() and by() add properties and return the wrapper for chaining.
 * Writes go through the node's ordinary setters, so they wrap, clamp and invalidate as usual.
 */
#include "engine/display/NodeTween.h"

namespace engine {

namespace {

std::function<float()> getter(Node& node, NodeProperty property) {
    // The functions keep a bare pointer and check nothing themselves. They rely on the weak
    // lifetime in tweenTarget() to keep the tween from calling them once the node has gone.
    Node* n = &node;
    switch (property) {
    case NodeProperty::X:
        return [n] {
            return n->x();
        };
    case NodeProperty::Y:
        return [n] {
            return n->y();
        };
    case NodeProperty::ScaleX:
        return [n] {
            return n->scaleX();
        };
    case NodeProperty::ScaleY:
        return [n] {
            return n->scaleY();
        };
    case NodeProperty::Scale:
        return [n] {
            // One number stands for both axes and is read from X. If scaleY differs, the first
            // write makes the axes equal.
            return n->scaleX();
        };
    case NodeProperty::Rotation:
        return [n] {
            return n->rotation();
        };
    case NodeProperty::Alpha:
        return [n] {
            return n->alpha();
        };
    }
    // Reached only for a value outside the enum; it reads as zero, and the matching setter ignores
    // writes.
    return [] {
        return 0.0f;
    };
}

std::function<void(float)> setter(Node& node, NodeProperty property) {
    Node* n = &node;
    switch (property) {
    case NodeProperty::X:
        return [n](float v) {
            n->setX(v);
        };
    case NodeProperty::Y:
        return [n](float v) {
            n->setY(v);
        };
    case NodeProperty::ScaleX:
        return [n](float v) {
            n->setScaleX(v);
        };
    case NodeProperty::ScaleY:
        return [n](float v) {
            n->setScaleY(v);
        };
    case NodeProperty::Scale:
        return [n](float v) {
            n->setScale(v);
        };
    case NodeProperty::Rotation:
        return [n](float v) {
            // The node stores the angle wrapped, so writing 370 reads back as 10.
            n->setRotation(v);
        };
    case NodeProperty::Alpha:
        return [n](float v) {
            n->setAlpha(v);
        };
    }
    return [](float) {
    };
}

} // namespace

NodeTween& NodeTween::to(NodeProperty property, float end) {
    _tween.to(getter(_node, property), setter(_node, property), end);
    return *this;
}

NodeTween& NodeTween::by(NodeProperty property, float delta) {
    _tween.by(getter(_node, property), setter(_node, property), delta);
    return *this;
}

NodeTween tweenNode(Animator& animator, Node& node, Seconds duration, TweenOptions options) {
    return NodeTween(animator.tween(tweenTarget(node), duration, std::move(options)), node);
}

NodeTween tweenNode(Timeline& timeline, Node& node, Seconds duration, TweenOptions options,
                    Placement placement) {
    return NodeTween(timeline.tween(tweenTarget(node), duration, std::move(options), placement), node);
}

DelayedCall& delayedCall(Animator& animator, Node& node, Seconds delay, std::function<void()> callback) {
    // Uses the same target key as the node's tweens, so killing those by node also cancels this
    // call.
    return animator.delayedCall(delay, std::move(callback), tweenTarget(node));
}

} // namespace engine
