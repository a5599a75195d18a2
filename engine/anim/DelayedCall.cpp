/*
 * Holds a callback and an optional target; complete() runs the callback, and an empty one is
 * skipped.
 */
#include "engine/anim/DelayedCall.h"

namespace engine {

DelayedCall::DelayedCall(AnimationKey, Seconds delay, std::function<void()> callback,
                         std::optional<TweenTarget> target)
    : Animation(target, delay)
    , _callback(std::move(callback)) {}

void DelayedCall::complete() {
    if (_callback)
        _callback();
}

} // namespace engine
