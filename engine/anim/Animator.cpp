/*
 * Moves a set of animations along one clock that jumps from event to event. advance() steps the
 * list at the current moment, asks nextStop() for the nearest event, sets _now to it and repeats
 * until the frame's target is reached. New animations enter through adopt(), which places them
 * relative to _now. The list only shrinks at the end of advance(), because callbacks run while it
 * is being walked.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <iterator>

namespace engine {

template <typename T>
T& Animator::adopt(std::unique_ptr<T> animation) {
    animation->_animator = this;
    // Start times are absolute: with _now at 3.0 and a delay of 0.5 the animation starts at 3.5,
    // so its local time is negative until then.
    animation->_startTime = _now + animation->_delay;
    T& adopted = *animation;
    _animations.push_back(std::move(animation));
    return adopted;
}

Tween& Animator::tween(TweenTarget target, Seconds duration, TweenOptions options) {
    return adopt(std::make_unique<Tween>(AnimationKey{}, target, duration, std::move(options)));
}

DelayedCall& Animator::delayedCall(Seconds delay, std::function<void()> callback,
                                   std::optional<TweenTarget> target) {
    return adopt(std::make_unique<DelayedCall>(AnimationKey{}, delay, std::move(callback), target));
}

Timeline& Animator::timeline(TimelineOptions options) {
    return adopt(std::make_unique<Timeline>(AnimationKey{}, std::move(options)));
}

double Animator::nextStop(double target) const {
    double next = target;
    for (const auto& animation : _animations) {
        if (animation->_killed || animation->_finished || animation->_paused)
            continue;
        const double event = animation->_startTime + animation->eventAfter(_now - animation->_startTime);
        // An event within TIME_EPSILON of now counts as handled, otherwise rounding could return
        // the same moment again and again.
        if (event > _now + Animation::TIME_EPSILON && event < next)
            next = event;
    }
    return next;
}

void Animator::advance(Seconds delta) {
    ENGINE_ASSERT(!_isAdvancing, "advance() called from inside an animation callback");
    ENGINE_ASSERT(delta.count() >= 0.0, "advance() with a negative delta; time never runs backwards");
    _isAdvancing = true;
    const double target = _now + delta.count();
    // The first pass is at the current moment, so what was made since the last frame starts on time.
    while (true) {
        // By index: callbacks may append animations, which then start at this very moment.
        for (size_t i = 0; i < _animations.size(); ++i) {
            Animation& animation = *_animations[i];
            if (!animation._paused)
                animation.step(_now - animation._startTime);
        }
        // Tested after the pass, so the target moment is stepped too, and a zero delta still gives
        // one pass.
        if (_now >= target)
            break;
        _now = nextStop(target);
    }
    _isAdvancing = false;
    // Stable, so the survivors keep the order in which they are stepped.
    const auto firstGone =
        std::stable_partition(_animations.begin(), _animations.end(), [](const auto& animation) {
            return !animation->_killed && animation->isTargetAlive() &&
                   !(animation->_finished && animation->_autoRemove);
        });
    // Destroyed only once the list is whole again: a callback's captures may touch the Animator.
    std::vector<std::unique_ptr<Animation>> gone(std::make_move_iterator(firstGone),
                                                 std::make_move_iterator(_animations.end()));
    _animations.erase(firstGone, _animations.end());
}

void Animator::killTweensOf(const void* key) {
    if (!key)
        return;
    for (auto& animation : _animations) {
        if (animation->_key == key)
            animation->kill();
        else
            animation->killKey(key);
    }
}

bool Animator::isTweening(const void* key) const {
    if (!key)
        return false;
    return std::any_of(_animations.begin(), _animations.end(), [key](const auto& animation) {
        return animation->isActive() && (animation->_key == key || animation->animatesKey(key));
    });
}

} // namespace engine
