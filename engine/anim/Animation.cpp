/*
 * Keeps an animation's place on its local time line and decides when to render and when it is
 * complete. step() is the one way forward: it snaps the time, skips repeats, renders, then
 * completes at the end. Pausing and restarting work by moving the start time, and eventAfter()
 * tells where the next step should stop.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Assert.h"

#include <algorithm>
#include <limits>

namespace engine {

void AnimationHandle::kill() {
    if (auto* animation = get())
        animation->kill();
}

bool AnimationHandle::isActive() const {
    const auto* animation = get();
    return animation && animation->isActive();
}

Animation::Animation(const std::optional<TweenTarget>& target, Seconds delay)
    : _delay(std::max(0.0, delay.count())) {
    if (target) {
        _key = target->key;
        _targetLifetime = target->lifetime;
    }
}

void Animation::kill() {
    _killed = true;
}

void Animation::restart() {
    ENGINE_ASSERT(_animator, "restart() on a timeline's child; restart the timeline instead");
    if (_killed)
        return;
    // Shows the start values by stepping backwards; if it never started, this does nothing.
    step(BEFORE_START);
    _finished = false;
    _paused = false;
    _startTime = _animator->now().count() + _delay;
}

void Animation::pause() {
    ENGINE_ASSERT(_animator, "pause() on a timeline's child; pause the timeline instead");
    if (_paused)
        return;
    // Stores local time, negative during the delay. Started at 2 and paused at 5 gives 3; resuming
    // at 9 moves the start to 6, so local time is 3 again.
    _pausedAt = _animator->now().count() - _startTime;
    _paused = true;
}

void Animation::resume() {
    ENGINE_ASSERT(_animator, "resume() on a timeline's child; resume the timeline instead");
    if (!_paused)
        return;
    _startTime = _animator->now().count() - _pausedAt;
    _paused = false;
}

bool Animation::isActive() const {
    return !_killed && !_finished && isTargetAlive();
}

// With total 1, -0.5 gives BEFORE_START, -1e-10 gives 0, and both 1 - 1e-10 and 3 give exactly 1.
// step() relies on this to compare times with ==.
double Animation::snapLocal(double localTime, double total) {
    if (localTime < -TIME_EPSILON)
        return BEFORE_START;
    if (localTime > total - TIME_EPSILON)
        return total;
    return std::max(localTime, 0.0);
}

double Animation::nextEventAfter(double localTime) const {
    return localTime < totalTime() ? totalTime() : std::numeric_limits<double>::infinity();
}

double Animation::eventAfter(double localTime) const {
    const double local = snapLocal(localTime, totalTime());
    if (local < 0.0)
        return 0.0;
    if (local >= totalTime())
        return std::numeric_limits<double>::infinity();
    return nextEventAfter(local);
}

void Animation::step(double localTime) {
    if (_killed)
        return;
    if (!isTargetAlive()) {
        _killed = true;
        return;
    }
    const double total = totalTime();
    const double local = snapLocal(localTime, total);
    if (!_started) {
        if (local < 0.0)
            return;
        // _renderedTime is still BEFORE_START here, so the first render counts as forward and a
        // zero-length animation completes in this same step.
        _started = true;
    } else if (local == _renderedTime) {
        return;
    }
    const bool forward = local > _renderedTime;
    _renderedTime = local;
    if (local < total)
        _finished = false;
    render(local, forward);
    // render() may have killed this, ended its target or already finished it, so the state is read
    // again.
    if (isStopped() || !forward || local < total || _finished)
        return;
    // Set before complete(), so that a restart() from within it is not overwritten.
    _finished = true;
    complete();
}

} // namespace engine
