// Animation: what tweens, timelines and delayed calls share: a local time line stepped by the Animator
// or by a parent Timeline, kill/restart/pause, and a weak handle. Made only through Animator and Timeline.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Lifetime.h"

#include <optional>

namespace engine {

class Animation;
class Animator;
class Timeline;

// What an animation acts on. The key is only compared (killTweensOf, isTweening). Once the lifetime has
// ended the animation does nothing more and is dropped, so a destroyed node's tweens stop by themselves.
// A default-constructed WeakLifetime counts as ended: pass the owner's lifetime.weak().
struct TweenTarget {
    const void* key = nullptr;
    WeakLifetime lifetime;
};

// A reference that may outlive its animation: once the Animator has dropped it, get() is null and
// kill() does nothing. Keep this, not a Tween&, across frames.
class AnimationHandle {
public:
    AnimationHandle() = default;
    void kill();
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] Animation* get() const { return _alive.isAlive() ? _animation : nullptr; }

private:
    friend class Animation;
    AnimationHandle(Animation* animation, WeakLifetime alive)
        : _animation(animation)
        , _alive(std::move(alive)) {}
    Animation* _animation = nullptr;
    WeakLifetime _alive;
};

// Lets Animator and Timeline, and nothing else, construct animations.
class AnimationKey {
    friend class Animator;
    friend class Timeline;
    AnimationKey() = default;
};

class Animation {
public:
    virtual ~Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Stops where it stands, with no further callbacks; safe inside any callback. A killed
    // animation stays in memory until the end of the Animator's current or next advance().
    void kill();
    // Animator-made animations only: back to the start values, then plays again, delay included.
    void restart();
    // Animator-made animations only: time stands still for it until resume().
    void pause();
    void resume();

    // Not killed, not finished, and its target still alive.
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool isPaused() const { return _paused; }
    [[nodiscard]] const void* key() const { return _key; }
    // All plays together; infinite when it repeats forever.
    [[nodiscard]] Seconds totalDuration() const { return Seconds{totalTime()}; }
    [[nodiscard]] AnimationHandle handle() { return AnimationHandle(this, _handles.weak()); }

protected:
    Animation(const std::optional<TweenTarget>& target, Seconds delay);

    // Local times are seconds from the animation's start (after its delay); BEFORE_START stands for
    // any time before it, where the start values are shown.
    static constexpr double BEFORE_START = -1.0;
    // Times closer than this are one moment: keeps sums of float times from splitting an instant.
    static constexpr double TIME_EPSILON = 1e-9;

    [[nodiscard]] virtual double totalTime() const = 0;
    // Shows the state at localTime (BEFORE_START or within [0, totalTime()]).
    virtual void render(double localTime, bool forward) = 0;
    // Called last, once each time the end is reached going forward.
    virtual void complete() = 0;
    // The next local time after localTime (>= 0) at which something discrete happens (a start,
    // an end, a callback): the Animator splits its steps there, so one big step equals many small ones.
    [[nodiscard]] virtual double nextEventAfter(double localTime) const;
    virtual void killKey(const void* key) {}
    [[nodiscard]] virtual bool animatesKey(const void* key) const { return false; }

    // Killed, or its target has gone (a callback may destroy it): touch nothing more.
    [[nodiscard]] bool isStopped() const { return _killed || !isTargetAlive(); }
    [[nodiscard]] static double snapLocal(double localTime, double total);

private:
    friend class Animator;
    friend class Timeline;

    void step(double localTime);
    [[nodiscard]] double eventAfter(double localTime) const;
    [[nodiscard]] bool isTargetAlive() const { return !_targetLifetime || _targetLifetime->isAlive(); }
    [[nodiscard]] double endTime() const { return _startTime + totalTime(); }

    const void* _key = nullptr;
    std::optional<WeakLifetime> _targetLifetime; // none: nothing to outlive
    double _delay = 0.0;
    Animator* _animator = nullptr; // set for animations the Animator owns directly
    double _startTime = 0.0;       // in the parent's time
    double _renderedTime = BEFORE_START;
    double _pausedAt = 0.0; // local time when paused
    bool _started = false;
    bool _finished = false;
    bool _killed = false;
    bool _paused = false;
    bool _autoRemove = true;
    Lifetime _handles;
};

} // namespace engine
