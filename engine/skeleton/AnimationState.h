// AnimationState: plays one animation at a time (track 0) on a skeleton: looping or once, with a
// completion notice per play and a speed factor. Time comes only through update().
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Result.h"
#include "engine/skeleton/SkeletonData.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine::skeleton {

class Animation;
class Skeleton;

enum class Loop { No, Yes };

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Starts the named animation from its beginning; fails, leaving the track as it was, when the
    // skeleton has no such animation.
    [[nodiscard]] Status setAnimation(std::string_view name, Loop loop);
    void clearTrack();

    // Advances the track by delta times the speed. Each finished play (every pass of a looping
    // animation, or the end of a single one) calls onComplete with the number of plays so far.
    void update(Seconds delta);
    // Poses the skeleton at the track's time, starting from the bones' setup pose. Nothing
    // happens on an empty track.
    void apply(Skeleton& skeleton) const;
    // Poses the skeleton once in the named animation at `time`, leaving the track untouched.
    [[nodiscard]] Status applyOnce(Skeleton& skeleton, std::string_view name,
                                   Seconds time = Seconds{0}) const;

    // Freezes the track on the last frame of the play that just ended: call it from onComplete
    // to stop after a number of plays. The next setAnimation plays again.
    void holdLastFrame();

    [[nodiscard]] float speed() const { return _speed; }
    void setSpeed(float speed); // not below zero

    [[nodiscard]] const Animation* current() const { return _animation; }
    [[nodiscard]] bool isLooping() const { return _loop == Loop::Yes; }
    [[nodiscard]] bool isHeld() const { return _held; }
    [[nodiscard]] int plays() const { return _plays; }
    [[nodiscard]] Seconds time() const { return Seconds{_time}; } // within the current play

    // Called after the state is updated; the callback may set another animation, clear the
    // track or destroy the owner of this state.
    std::function<void(const Animation&, int plays)> onComplete;

private:
    [[nodiscard]] std::string nameForErrors() const;

    std::shared_ptr<const SkeletonData> _data;
    const Animation* _animation = nullptr;
    Loop _loop = Loop::No;
    double _time = 0.0;
    int _plays = 0;
    bool _held = false;
    float _speed = 1.0f;
    unsigned _generation = 0; // changes whenever the track gets a new entry or is cleared
    Lifetime _lifetime;
};

} // namespace engine::skeleton
