#include "engine/skeleton/AnimationState.h"

#include "engine/core/Assert.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::skeleton {
namespace {

// More plays of a loop than this in one update are not reported one by one.
constexpr double MAX_PLAYS_PER_UPDATE = 1000.0;

} // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : _data(std::move(data)) {
    ENGINE_ASSERT(_data, "AnimationState needs skeleton data");
}

std::string AnimationState::nameForErrors() const {
    return _data->name.empty() ? std::string("skeleton") : "skeleton \"" + _data->name + "\"";
}

Status AnimationState::setAnimation(std::string_view name, Loop loop) {
    const Animation* animation = _data->findAnimation(name);
    if (!animation)
        return Error{nameForErrors() + " has no animation \"" + std::string(name) + "\""};
    _animation = animation;
    _loop = loop;
    _time = 0.0;
    _plays = 0;
    _held = false;
    ++_generation;
    return {};
}

void AnimationState::clearTrack() {
    _animation = nullptr;
    _time = 0.0;
    _plays = 0;
    _held = false;
    ++_generation;
}

void AnimationState::setSpeed(float speed) {
    _speed = std::max(speed, 0.0f);
}

void AnimationState::holdLastFrame() {
    if (!_animation)
        return;
    _held = true;
    _time = _animation->duration();
}

void AnimationState::update(Seconds delta) {
    if (!_animation || _held)
        return;
    const double duration = _animation->duration();
    _time += std::max(delta.count(), 0.0) * _speed;

    // Tells the listener about the play that just ended; false when the callback changed the
    // track, held it or destroyed this state, so nothing more may be done here.
    auto notify = [this]() {
        if (!onComplete)
            return true;
        const WeakLifetime alive = _lifetime.weak();
        const unsigned generation = _generation;
        auto callback = onComplete;
        callback(*_animation, _plays);
        return alive.isAlive() && generation == _generation && !_held;
    };

    if (_loop == Loop::No) {
        if (_time < duration || _plays > 0) {
            _time = std::min(_time, duration);
            return;
        }
        _time = duration;
        ++_plays;
        notify();
        return;
    }
    if (duration <= 0.0 || _time / duration > MAX_PLAYS_PER_UPDATE) {
        // A loop of no length, or one far shorter than the step (a damaged file's 1e-30 s),
        // completes once per update rather than forever.
        _time = duration > 0.0 ? std::fmod(_time, duration) : 0.0;
        ++_plays;
        notify();
        return;
    }
    while (_time >= duration) {
        _time -= duration;
        ++_plays;
        if (!notify())
            return;
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    ENGINE_ASSERT(&skeleton.data() == _data.get(), "AnimationState applied to a skeleton of other data");
    if (!_animation)
        return;
    skeleton.setBonesToSetupPose();
    _animation->apply(skeleton, static_cast<float>(_time));
}

Status AnimationState::applyOnce(Skeleton& skeleton, std::string_view name, Seconds time) const {
    const Animation* animation = _data->findAnimation(name);
    if (!animation)
        return Error{nameForErrors() + " has no animation \"" + std::string(name) + "\""};
    skeleton.setBonesToSetupPose();
    animation->apply(skeleton, static_cast<float>(time.count()));
    return {};
}

} // namespace engine::skeleton
