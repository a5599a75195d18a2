/*
 * Moves float properties from captured start values to their ends. to() and by() only record a
 * property; the first render() reads the start values and calls onStart, and each render then
 * turns local time into progress, eases it and writes the result through the setters. A time
 * before the start gives progress 0, which puts the start values back.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Tween::Tween(AnimationKey, TweenTarget target, Seconds duration, TweenOptions options)
    : Animation(target, options.delay)
    , onStart(std::move(options.onStart))
    , onUpdate(std::move(options.onUpdate))
    , onComplete(std::move(options.onComplete))
    , _duration(std::max(0.0, duration.count()))
    , _ease(options.ease)
    , _repeat(std::max(-1, options.repeat))
    , _yoyo(options.yoyo) {}

Tween& Tween::to(std::function<float()> get, std::function<void(float)> set, float end) {
    _properties.push_back(Property{.get = std::move(get), .set = std::move(set), .goal = end});
    return *this;
}

Tween& Tween::by(std::function<float()> get, std::function<void(float)> set, float delta) {
    _properties.push_back(
        Property{.get = std::move(get), .set = std::move(set), .goal = delta, .relative = true});
    return *this;
}

// Zero duration is tested before the repeat, so such a tween has length 0 even with repeat -1.
double Tween::totalTime() const {
    if (_duration <= 0.0)
        return 0.0;
    if (_repeat < 0)
        return std::numeric_limits<double>::infinity();
    return _duration * (_repeat + 1);
}

// With a 2 s duration and yoyo, time 2.5 is play 1 at 0.5, turned round to 1.5, so progress is
// 0.75.
double Tween::progressAt(double localTime) const {
    if (localTime < 0.0)
        return 0.0;
    // A tween of zero duration leaves here at the latest, so the divisions below never see a zero.
    if (localTime >= totalTime())
        return _yoyo && _repeat % 2 == 1 ? 0.0 : 1.0;
    // A play owns its end instant, (k d, (k + 1) d], so a play boundary shows that play's end.
    const double play = std::max(0.0, std::ceil(localTime / _duration - TIME_EPSILON) - 1.0);
    double phase = std::clamp(localTime - play * _duration, 0.0, _duration);
    if (_yoyo && std::fmod(play, 2.0) == 1.0)
        phase = _duration - phase;
    return phase / _duration;
}

void Tween::capture(Property& property) {
    property.start = property.get();
    // A relative goal of 280 read from a start of 100 ends at 380.
    property.end = property.relative ? property.start + property.goal : property.goal;
    property.captured = true;
}

void Tween::render(double localTime, bool forward) {
    if (!_begun) {
        // Set before onStart runs, so the start values are captured and the callback called just
        // once.
        _begun = true;
        for (auto& property : _properties)
            capture(property);
        if (onStart) {
            onStart();
            // onStart may stop the tween; nothing has been written by then, and nothing should be.
            if (isStopped())
                return;
        }
    }
    const double progress = progressAt(localTime);
    const auto eased = static_cast<float>(applyEase(_ease, progress));
    for (auto& property : _properties) {
        if (!property.captured) // added after the start
            capture(property);
        property.set(progress >= 1.0 ? property.end : std::lerp(property.start, property.end, eased));
    }
    if (onUpdate)
        onUpdate();
}

void Tween::complete() {
    if (onComplete)
        onComplete();
}

} // namespace engine
