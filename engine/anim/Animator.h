// Animator: owns every running tween, timeline and delayed call and moves them on with the frame time.
// It reads no clock: the main loop (or a test) hands it each frame's delta.
#pragma once

#include "engine/anim/DelayedCall.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/Tween.h"

#include <memory>
#include <vector>

namespace engine {

class Animator {
public:
    Animator() = default;
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Once per frame. A step is split at every start, end and callback inside it, so one 2 s step
    // ends in the same state, with the same callbacks in the same order, as many small ones.
    // Animations made inside a callback start at that callback's moment. Finished and killed ones
    // are destroyed at the end of the call.
    void advance(Seconds delta);

    // The references stay valid while the animation runs; keep handle() to hold on longer.
    Tween& tween(TweenTarget target, Seconds duration, TweenOptions options = {});
    DelayedCall& delayedCall(Seconds delay, std::function<void()> callback,
                             std::optional<TweenTarget> target = std::nullopt);
    Timeline& timeline(TimelineOptions options = {});

    // Kills every animation with this key, and every child with it inside timelines.
    void killTweensOf(const void* key);
    [[nodiscard]] bool isTweening(const void* key) const;

    // The time advanced so far; during advance(), the moment being handled.
    [[nodiscard]] Seconds now() const { return Seconds{_now}; }

private:
    template <typename T>
    T& adopt(std::unique_ptr<T> animation);
    [[nodiscard]] double nextStop(double target) const;

    std::vector<std::unique_ptr<Animation>> _animations;
    double _now = 0.0;
    bool _isAdvancing = false;
};

} // namespace engine
