// Timeline: tweens, delayed calls and nested timelines placed on one time line, played as a whole
// with a start delay, repeats and back-and-forth play.
#pragma once

#include "engine/anim/DelayedCall.h"
#include "engine/anim/Tween.h"

#include <memory>
#include <vector>

namespace engine {

// Where a child goes. "Previous" is the child appended last, whatever its placement.
class Placement {
public:
    Placement() = default; // right after the previous child ends
    [[nodiscard]] static Placement afterPrevious() { return {}; }
    // Starts `overlap` before the previous child ends.
    [[nodiscard]] static Placement overlap(Seconds overlap) { return Placement(false, -overlap.count()); }
    // At this offset from the timeline's start.
    [[nodiscard]] static Placement at(Seconds offset) { return Placement(true, offset.count()); }

private:
    friend class Timeline;
    Placement(bool absolute, double seconds)
        : _absolute(absolute)
        , _seconds(seconds) {}
    bool _absolute = false;
    double _seconds = 0.0;
};

struct TimelineOptions {
    Seconds delay{0.0};
    int repeat = 0;    // plays after the first one; -1 repeats forever
    bool yoyo = false; // with repeat: every second play runs backwards, values returning
    // When false a finished timeline stays (idle) until killed, so restart() can replay it.
    bool autoRemove = true;
    std::optional<TweenTarget> target{}; // for killTweensOf and a lifetime guard over the whole
    std::function<void()> onComplete{};  // initial value of Timeline::onComplete
};

class Timeline final : public Animation {
public:
    Timeline(AnimationKey, TimelineOptions options);

    // The child's own delay (TweenOptions::delay) adds to its placement.
    Tween& tween(TweenTarget target, Seconds duration, TweenOptions options = {}, Placement placement = {});
    DelayedCall& call(std::function<void()> callback, Placement placement = {},
                      std::optional<TweenTarget> target = std::nullopt);
    Timeline& timeline(TimelineOptions options = {}, Placement placement = {});

    // One play: up to the latest end of a child.
    [[nodiscard]] Seconds playDuration() const { return Seconds{cycleTime()}; }

    std::function<void()> onComplete; // once, after the last play; never with repeat -1

private:
    struct Position {
        long long play = 0;
        double phase = 0.0;
    };

    template <typename T>
    T& place(std::unique_ptr<T> child, Placement placement);

    [[nodiscard]] double totalTime() const override;
    void render(double localTime, bool forward) override;
    void complete() override;
    [[nodiscard]] double nextEventAfter(double localTime) const override;
    void killKey(const void* key) override;
    [[nodiscard]] bool animatesKey(const void* key) const override;

    [[nodiscard]] double cycleTime() const;
    [[nodiscard]] Position positionAt(double localTime) const;
    [[nodiscard]] bool isBackward(long long play) const { return _yoyo && play % 2 == 1; }
    void renderChildren(double phase);
    void rewindChildren();

    int _repeat = 0;
    bool _yoyo = false;
    long long _play = 0; // the play last shown
    std::vector<std::unique_ptr<Animation>> _children;
};

} // namespace engine
