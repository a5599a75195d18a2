/*
 * Plays a list of children on one time line, with repeats and back-and-forth play. place() fixes
 * each child's start, render() turns local time into a play number and a phase and steps the
 * children at that phase, and nextEventAfter() names the next moment at which the clock has to
 * stop. Lengths are worked out from the children on each query, so a child added later counts at
 * once. After stepping a child the loops check isStopped(), since a callback may have stopped the
 * timeline.
 */
#include "engine/anim/Timeline.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr double INFINITE_TIME = std::numeric_limits<double>::infinity();
}

Timeline::Timeline(AnimationKey, TimelineOptions options)
    : Animation(options.target, options.delay)
    , onComplete(std::move(options.onComplete))
    , _repeat(std::max(-1, options.repeat))
    , _yoyo(options.yoyo) {
    _autoRemove = options.autoRemove;
}

template <typename T>
T& Timeline::place(std::unique_ptr<T> child, Placement placement) {
    // For an absolute placement this is the offset itself; otherwise it is added to the previous
    // end, so an overlap of 0.5 after a child ending at 2.0 gives 1.5.
    double start = placement._seconds;
    if (!placement._absolute) {
        const double previousEnd = _children.empty() ? 0.0 : _children.back()->endTime();
        ENGINE_ASSERT(std::isfinite(previousEnd),
                      "appending after a child that repeats forever; give it Placement::at(offset)");
        start += previousEnd;
    }
    // The clamp comes before the delay: a start of -1 with a delay of 0.5 becomes 0.5.
    child->_startTime = std::max(0.0, start) + child->_delay;
    T& placed = *child;
    _children.push_back(std::move(child));
    return placed;
}

Tween& Timeline::tween(TweenTarget target, Seconds duration, TweenOptions options, Placement placement) {
    return place(std::make_unique<Tween>(AnimationKey{}, target, duration, std::move(options)), placement);
}

DelayedCall& Timeline::call(std::function<void()> callback, Placement placement,
                            std::optional<TweenTarget> target) {
    return place(std::make_unique<DelayedCall>(AnimationKey{}, Seconds{0.0}, std::move(callback), target),
                 placement);
}

Timeline& Timeline::timeline(TimelineOptions options, Placement placement) {
    options.autoRemove = true; // a child is never removed on its own
    return place(std::make_unique<Timeline>(AnimationKey{}, std::move(options)), placement);
}

double Timeline::cycleTime() const {
    double end = 0.0;
    for (const auto& child : _children)
        end = std::max(end, child->endTime());
    return end;
}

// The empty cycle is tested before the repeat, so a timeline of zero length ends at once even with
// repeat -1. A 3 s cycle with repeat 2 lasts 9 s.
double Timeline::totalTime() const {
    const double cycle = cycleTime();
    if (cycle <= 0.0)
        return 0.0;
    if (!std::isfinite(cycle) || _repeat < 0)
        return INFINITE_TIME;
    return cycle * (_repeat + 1);
}

// With a 2 s cycle and yoyo, local time 2.5 is play 1 at 0.5, which runs backwards and so shows
// phase 1.5. Exactly 2.0 still belongs to play 0, at phase 2.
Timeline::Position Timeline::positionAt(double localTime) const {
    const double cycle = cycleTime();
    if (cycle <= 0.0)
        return {};
    if (!std::isfinite(cycle))
        return {.play = 0, .phase = localTime};
    // Past the end the last play's final state stands, which is phase 0 when that play ran
    // backwards.
    if (localTime >= totalTime())
        return {.play = _repeat, .phase = isBackward(_repeat) ? 0.0 : cycle};
    // A play owns its end instant, (k T, (k + 1) T], so the boundary shows every child's end first.
    const auto play =
        static_cast<long long>(std::max(0.0, std::ceil((localTime - TIME_EPSILON) / cycle) - 1.0));
    const double phase = std::clamp(localTime - static_cast<double>(play) * cycle, 0.0, cycle);
    return {.play = play, .phase = isBackward(play) ? cycle - phase : phase};
}

void Timeline::render(double localTime, bool forward) {
    // Before its own start the timeline puts its children back before theirs and forgets which
    // play it showed.
    if (localTime < 0.0) {
        rewindChildren();
        _play = 0;
        return;
    }
    const Position position = positionAt(localTime);
    if (position.play != _play) {
        if (!_yoyo) // each play starts again from the start values
            rewindChildren();
        _play = position.play;
    }
    if (!isStopped())
        renderChildren(position.phase);
}

void Timeline::renderChildren(double phase) {
    // Children now before their start go first, latest first, so the earliest one's start values
    // stand; then those at their end; then the running ones in order, so that where two write the
    // same property the one started last wins, as it does when small steps pass through.
    const size_t count = _children.size();
    // The count is taken once, so children that a callback appends wait for the next render.
    for (size_t i = count; i-- > 0;) {
        Animation& child = *_children[i];
        if (snapLocal(phase - child._startTime, child.totalTime()) < 0.0)
            child.step(BEFORE_START);
        if (isStopped())
            return;
    }
    for (size_t i = 0; i < count; ++i) {
        Animation& child = *_children[i];
        // A child of zero length, such as a call, lands here once phase reaches its start; the
        // pass for running children can't match it, as no time is both at least 0 and below 0.
        if (snapLocal(phase - child._startTime, child.totalTime()) >= child.totalTime())
            child.step(phase - child._startTime);
        if (isStopped())
            return;
    }
    for (size_t i = 0; i < count; ++i) {
        Animation& child = *_children[i];
        const double local = snapLocal(phase - child._startTime, child.totalTime());
        if (local >= 0.0 && local < child.totalTime())
            child.step(local);
        if (isStopped())
            return;
    }
}

// Latest child first, so that where several write one property the earliest child's start value is
// written last and stands.
void Timeline::rewindChildren() {
    for (size_t i = _children.size(); i-- > 0;) {
        _children[i]->step(BEFORE_START);
        if (isStopped())
            return;
    }
}

void Timeline::complete() {
    if (onComplete)
        onComplete();
}

// Uses floor where positionAt() uses ceil: at 2.0 in a 2 s cycle the screen shows the end of play
// 0, but the events ahead belong to play 1.
double Timeline::nextEventAfter(double localTime) const {
    const double cycle = cycleTime();
    long long play = 0;
    double playStart = 0.0;
    if (std::isfinite(cycle)) {
        play = static_cast<long long>(std::floor((localTime + TIME_EPSILON) / cycle));
        playStart = static_cast<double>(play) * cycle;
    }
    const double phase = localTime - playStart;
    // Played backwards nothing starts or calls back, so only the turn matters.
    if (isBackward(play))
        return playStart + cycle;
    // The end of the play is itself a stop; a child's event replaces it only when nearer. With a 4
    // s cycle, local time 5 and a child event at phase 1.5, the result is 5.5.
    double next = cycle;
    for (const auto& child : _children) {
        if (child->_killed)
            continue;
        const double event = child->_startTime + child->eventAfter(phase - child->_startTime);
        if (event > phase + TIME_EPSILON && event < next)
            next = event;
    }
    return playStart + next;
}

// A child with this key is killed whole; the others pass the key down, which reaches nested
// timelines.
void Timeline::killKey(const void* key) {
    for (auto& child : _children) {
        if (child->_key == key)
            child->kill();
        else
            child->killKey(key);
    }
}

bool Timeline::animatesKey(const void* key) const {
    return std::any_of(_children.begin(), _children.end(), [key](const auto& child) {
        return !child->_killed && child->isTargetAlive() && (child->_key == key || child->animatesKey(key));
    });
}

} // namespace engine
