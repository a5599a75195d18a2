/*
 * Scrolls a content node inside a clipped view by moving it opposite to the scroll position.
 * Touches go through handleTouch: a drag sets the position directly and records samples, and its
 * release turns them into a velocity that leads to a page snap, a return from beyond an edge or a
 * throw. The wheel and scrollTo use the same animateTo as the snap and the return. Positions are
 * written through applyScroll, one motion handle is shared by the animations, and _isScrolling
 * pairs each start callback with an end.
 */
#include "engine/ui/ScrollContainer.h"

#include "engine/anim/Animator.h"
#include "engine/input/Application.h"
#include "engine/input/InputEvent.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Past an edge, the content follows the finger at this fraction of its travel.
constexpr float ELASTICITY = 0.33f;
// Flick speed decays as exp(-THROW_DECAY_PER_SECOND * t); a flick of v units/s travels v / decay.
constexpr double THROW_DECAY_PER_SECOND = 2.5;
// Below this speed (units/s) a flick has stopped.
constexpr double MIN_THROW_SPEED = 10.0;
// A release faster than this (units/s) moves to the next page rather than the nearest.
constexpr float PAGE_FLICK_SPEED = 300.0f;
// Only the last moments of a drag say how fast it was going.
constexpr double VELOCITY_WINDOW_SECONDS = 0.1;
constexpr Seconds EDGE_RETURN{0.3};
constexpr Seconds PAGE_SNAP{0.3};

// With a max of 500, a position of 530 becomes 500 + 30 * 0.33 = 509.9 and one of -30 becomes
// -9.9. Without elasticity they stop at 500 and 0.
float elasticOffset(float position, float max, bool elastic) {
    if (position < 0.0f)
        return elastic ? position * ELASTICITY : 0.0f;
    if (position > max)
        return elastic ? max + (position - max) * ELASTICITY : max;
    return position;
}

struct AxisThrow {
    double start = 0.0;
    double speed = 0.0;
    double duration = 0.0;

    [[nodiscard]] double at(double t) const {
        // The two axes may stop at different times; holding t at this axis's own duration keeps it
        // at rest while the other goes on.
        t = std::min(t, duration);
        return start + speed * (1.0 - std::exp(-THROW_DECAY_PER_SECOND * t)) / THROW_DECAY_PER_SECOND;
    }
};

// How long a flick runs on one axis: until it is slow, or until it reaches an edge.
AxisThrow planThrow(double start, double speed, double max) {
    AxisThrow axis{start, speed, 0.0};
    if (std::abs(speed) < MIN_THROW_SPEED)
        return axis;
    // Solves speed * exp(-decay * t) = MIN_THROW_SPEED for t. A flick of 1000 units/s runs for
    // ln(100) / 2.5, about 1.84 seconds.
    axis.duration = std::log(std::abs(speed) / MIN_THROW_SPEED) / THROW_DECAY_PER_SECOND;
    // Where the flick would come to rest if nothing stopped it: 1000 units/s from 300 gives 300 +
    // 400 = 700.
    double end = start + speed / THROW_DECAY_PER_SECOND;
    double edge = end < 0.0 ? 0.0 : (end > max ? max : end);
    if (edge != end) {
        // The share of the full travel that fits before the edge. From 300 at 1000 units/s with a
        // max of 500 it is 200 * 2.5 / 1000 = 0.5, so the edge is reached after -ln(0.5) / 2.5,
        // about 0.28 seconds. Zero or less means the flick starts at the edge and points outwards,
        // so there is nothing to run.
        double fraction = (edge - start) * THROW_DECAY_PER_SECOND / speed;
        if (fraction <= 0.0)
            axis.duration = 0.0;
        else if (fraction < 1.0)
            axis.duration = std::min(axis.duration, -std::log(1.0 - fraction) / THROW_DECAY_PER_SECOND);
    }
    return axis;
}

} // namespace

ScrollContainer::ScrollContainer(UiContext& ui, float width, float height, ScrollAxis axis)
    : _ui(ui)
    , _axis(axis) {
    // Must exist before setViewSize, which clamps the scroll position and for that measures the
    // content.
    _content = &emplaceChild<Node>("content");
    setViewSize(width, height);
    addEventListener(TOUCH, [this](Event& event) {
        if (const auto* touch = event.payloadAs<TouchEvent>())
            handleTouch(*touch);
    });
    addEventListener(WHEEL, [this](Event& event) {
        if (const auto* wheel = event.payloadAs<WheelEvent>())
            handleWheel(event, *wheel);
    });
}

ScrollContainer::~ScrollContainer() {
    // The running tween's callbacks capture this.
    _motion.kill();
}

void ScrollContainer::setViewSize(float width, float height) {
    _view = {std::max(width, 0.0f), std::max(height, 0.0f)};
    invalidateBounds();
    setClipRect(Rect{0, 0, _view.x, _view.y});
    applyScroll(clamp(_scroll));
    // applyScroll returns early when the position has not changed, yet the view size may have, so
    // this is called in either case.
    scrolled();
}

void ScrollContainer::setContentSize(std::optional<Vec2> size) {
    _contentSize = size;
    limitsChanged();
}

void ScrollContainer::childChanged(Node& child, ChildChange) {
    // Only a measured content moves the limits; the content node is null while it is being added.
    if (_content && &child == _content && !_contentSize)
        limitsChanged();
}

void ScrollContainer::limitsChanged() {
    // A drag may rightly hold the content past an edge, and clamping here would pull it from under
    // the finger. A running motion clamps its own steps against the new limits.
    if (!_dragging && !_motion.isActive())
        applyScroll(clamp(_scroll));
}

Vec2 ScrollContainer::contentSize() const {
    if (_contentSize)
        return *_contentSize;
    // Measured from the content's origin, not from its leftmost child: children spanning -20 to
    // 300 give a width of 300, and what lies at negative coordinates cannot be scrolled to.
    Rect b = _content->bounds(_content);
    return {std::max(0.0f, b.right()), std::max(0.0f, b.bottom())};
}

Vec2 ScrollContainer::maxScrollPosition() const {
    Vec2 size = contentSize();
    // Content of 900 in a view of 400 scrolls up to 500; content smaller than the view gives 0. A
    // limit below 0 would also break std::clamp, which needs its low bound not to exceed the high
    // one.
    return {scrollsX() ? std::max(0.0f, size.x - _view.x) : 0.0f,
            scrollsY() ? std::max(0.0f, size.y - _view.y) : 0.0f};
}

Vec2 ScrollContainer::clamp(Vec2 p) const {
    Vec2 max = maxScrollPosition();
    return {std::clamp(p.x, 0.0f, max.x), std::clamp(p.y, 0.0f, max.y)};
}

double ScrollContainer::now() const {
    return _ui.app.animator().now().count();
}

void ScrollContainer::applyScroll(Vec2 position) {
    if (position == _scroll)
        return;
    _scroll = position;
    _content->setPosition(-position.x, -position.y);
    scrolled();
    if (onScroll)
        onScroll();
}

void ScrollContainer::setScrollPosition(Vec2 position) {
    // Read before the motion is killed and onScroll runs, as either may change the state. A drag
    // is left out because it goes on and its release ends the scrolling.
    bool wasScrolling = _isScrolling && !_dragging;
    _motion.kill();
    applyScroll(clamp(position));
    if (wasScrolling)
        endScrolling();
}

void ScrollContainer::scrollTo(float x, float y, Seconds duration) {
    _motion.kill();
    Vec2 target = clamp({x, y});
    // Already there and at rest, so no start and end callbacks are sent. If scrolling is under way
    // the call goes on, so that the new motion brings it to its end.
    if (target == _scroll && !_isScrolling)
        return;
    beginScrolling();
    animateTo(target, duration);
}

void ScrollContainer::stopScrolling() {
    _motion.kill();
    applyScroll(clamp(_scroll));
    if (_isScrolling && !_dragging)
        endScrolling();
}

Vec2 ScrollContainer::pageSize() const {
    Vec2 page = _pageSize.value_or(Vec2{});
    // A page length that is unset or not positive falls back to the view's length, separately on
    // each axis.
    return {page.x > 0 ? page.x : _view.x, page.y > 0 ? page.y : _view.y};
}

int ScrollContainer::horizontalPageCount() const {
    float page = pageSize().x;
    // The small slack keeps rounding errors from adding an empty page: 1200.1 over pages of 400 is
    // 3.00025 and still counts as 3, while 1201 gives 4. There is at least one page, so count - 1
    // is a valid index.
    return page > 0 ? std::max(1, static_cast<int>(std::ceil(contentSize().x / page - 1e-3f))) : 1;
}

int ScrollContainer::verticalPageCount() const {
    float page = pageSize().y;
    return page > 0 ? std::max(1, static_cast<int>(std::ceil(contentSize().y / page - 1e-3f))) : 1;
}

int ScrollContainer::horizontalPageIndex() const {
    float page = pageSize().x;
    // The nearest page counts as the current one: with pages of 400, a scroll of 250 is 0.625 of a
    // page and gives index 1.
    return page > 0
               ? std::clamp(static_cast<int>(std::lround(_scroll.x / page)), 0, horizontalPageCount() - 1)
               : 0;
}

int ScrollContainer::verticalPageIndex() const {
    float page = pageSize().y;
    return page > 0 ? std::clamp(static_cast<int>(std::lround(_scroll.y / page)), 0, verticalPageCount() - 1)
                    : 0;
}

void ScrollContainer::scrollToPage(int horizontal, int vertical, Seconds duration) {
    Vec2 page = pageSize();
    // The last page may begin beyond the scroll limit, and scrollTo then clamps it. Content of
    // 1000 with a view and pages of 400 has 3 pages; the last would start at 800 but stops at 600.
    scrollTo(std::clamp(horizontal, 0, horizontalPageCount() - 1) * page.x,
             std::clamp(vertical, 0, verticalPageCount() - 1) * page.y, duration);
}

void ScrollContainer::beginScrolling() {
    // A drag that runs on into a throw or a snap is one scroll, so the start is reported once.
    if (_isScrolling)
        return;
    _isScrolling = true;
    if (onScrollStart)
        onScrollStart();
}

void ScrollContainer::endScrolling() {
    if (!_isScrolling)
        return;
    _isScrolling = false;
    if (onScrollEnd)
        onScrollEnd();
}

void ScrollContainer::setScrollsByTouch(bool scrolls) {
    if (scrolls == _scrollsByTouch)
        return;
    _scrollsByTouch = scrolls;
    // Turning touch off in mid-drag acts as if the finger had lifted, so the content settles
    // instead of staying past an edge or between pages.
    if (!scrolls && _tracking) {
        _tracking = false;
        if (_dragging) {
            _dragging = false;
            release();
        }
    }
}

void ScrollContainer::handleTouch(const TouchEvent& touch) {
    if (!_scrollsByTouch)
        return;
    switch (touch.phase) {
    case TouchPhase::Began:
        // Must be read before the kill. A touch that stops a motion may leave the content between
        // pages, so the end of the touch has to settle it even if no drag followed.
        _touchStoppedMotion = _motion.isActive();
        _motion.kill();
        _tracking = true;
        _dragging = false;
        _touchStart = touch.position;
        _scrollAtTouch = _scroll;
        _samples.clear();
        _samples.push_back({now(), _scroll});
        return;
    case TouchPhase::Moved: {
        if (!_tracking)
            return;
        // Both points are converted before subtracting, so the travel is in the container's own
        // units even when it is drawn scaled.
        Vec2 delta = globalToLocal(touch.position) - globalToLocal(_touchStart);
        if (!_dragging) {
            // A container with one axis counts travel along that axis alone, so a sideways swipe
            // does not start a vertical scroll.
            float travel = scrollsX() && scrollsY() ? std::hypot(delta.x, delta.y)
                                                    : std::abs(scrollsX() ? delta.x : delta.y);
            if (travel <= TAP_SLOP_UNITS)
                return;
            // Controls under the finger learn that this touch is no longer theirs.
            _dragging = true;
            _ui.app.touches().claim(*this);
            auto alive = lifetime().weak();
            beginScrolling();
            if (!alive.isAlive()) // the listener took the container away
                return;
        }
        Vec2 max = maxScrollPosition();
        // Taken from the position at touch down rather than from the last step, so elastic damping
        // is applied once and does not pile up. Starting at 100, a finger moved 30 to the left
        // gives 130.
        Vec2 target = _scrollAtTouch - delta;
        target.x = scrollsX() ? elasticOffset(target.x, max.x, _elastic) : 0.0f;
        target.y = scrollsY() ? elasticOffset(target.y, max.y, _elastic) : 0.0f;
        applyScroll(target);
        _samples.push_back({now(), _scroll});
        // Old samples go as new ones come, but two are kept; velocity() applies the time window
        // again at release.
        while (_samples.size() > 2 && _samples.front().time < now() - VELOCITY_WINDOW_SECONDS)
            _samples.pop_front();
        return;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (!_tracking)
            return;
        _tracking = false;
        // A plain tap on content at rest has nothing to settle and skips this.
        if (_dragging || _touchStoppedMotion) {
            _dragging = false;
            release();
        }
        return;
    }
}

Vec2 ScrollContainer::velocity() const {
    double cutoff = now() - VELOCITY_WINDOW_SECONDS;
    const Sample* first = nullptr;
    // The oldest sample still inside the window is compared with the newest: from 100 to 130 in
    // 0.05 seconds is 600 units/s. If the finger rested before lifting, no sample is recent enough
    // and the speed is zero, so the content is not thrown.
    for (const Sample& s : _samples)
        if (s.time >= cutoff - 1e-9) {
            first = &s;
            break;
        }
    if (!first || _samples.empty())
        return {};
    const Sample& last = _samples.back();
    double dt = last.time - first->time;
    // A single sample, or several taken at the same moment, would otherwise divide by zero.
    if (dt <= 1e-6)
        return {};
    return {static_cast<float>((last.position.x - first->position.x) / dt),
            static_cast<float>((last.position.y - first->position.y) / dt)};
}

void ScrollContainer::release() {
    Vec2 v = velocity();
    if (snapsToPages()) {
        snapToPage(v);
        return;
    }
    // Content held past an edge goes back to it whatever the release speed; a throw starts from
    // inside the limits.
    Vec2 inside = clamp(_scroll);
    if (inside != _scroll) {
        beginScrolling();
        animateTo(inside, EDGE_RETURN);
        return;
    }
    throwWith(v);
}

void ScrollContainer::throwWith(Vec2 v) {
    Vec2 max = maxScrollPosition();
    // An axis that does not scroll gets a throw with no speed and no duration, which stays at its
    // start.
    AxisThrow ax = scrollsX() ? planThrow(_scroll.x, v.x, max.x) : AxisThrow{_scroll.x};
    AxisThrow ay = scrollsY() ? planThrow(_scroll.y, v.y, max.y) : AxisThrow{_scroll.y};
    double duration = std::max(ax.duration, ay.duration);
    if (duration <= 1e-6) {
        endScrolling();
        return;
    }
    beginScrolling();
    _motionTime = 0.0f;
    Tween& tween = _ui.app.animator().tween({&_motionKey, lifetime().weak()}, Seconds{duration});
    tween.to([this] { return _motionTime; },
             [this, ax, ay](float t) {
                 _motionTime = t;
                 // The throw was planned against the limits at release; clamping at each step
                 // covers content that shrinks meanwhile.
                 applyScroll(clamp({static_cast<float>(ax.at(t)), static_cast<float>(ay.at(t))}));
             },
             static_cast<float>(duration));
    tween.onComplete = [this] {
        finishMotion();
    };
    _motion = tween.handle();
}

void ScrollContainer::snapToPage(Vec2 v) {
    Vec2 page = pageSize();
    // With pages of 400 and a scroll of 500 (1.25 pages), a slow release picks page 1, a flick at
    // 350 picks floor + 1 = 2 and one at -350 picks ceil - 1 = 1. A flick back therefore returns
    // to the page partly left, not to the one before it.
    auto pick = [](float scroll, float speed, float pageLength, int count) {
        if (pageLength <= 0)
            return 0;
        float current = scroll / pageLength;
        int index = static_cast<int>(std::lround(current));
        if (speed > PAGE_FLICK_SPEED)
            index = static_cast<int>(std::floor(current)) + 1;
        else if (speed < -PAGE_FLICK_SPEED)
            index = static_cast<int>(std::ceil(current)) - 1;
        return std::clamp(index, 0, count - 1);
    };
    Vec2 target{scrollsX() ? pick(_scroll.x, v.x, page.x, horizontalPageCount()) * page.x : 0.0f,
                scrollsY() ? pick(_scroll.y, v.y, page.y, verticalPageCount()) * page.y : 0.0f};
    // The last page's start may lie beyond the limit; unclamped, it would pull the content past
    // its edge.
    target = clamp(target);
    // No tween will run, so no completion callback would report the end.
    if (target == _scroll) {
        endScrolling();
        return;
    }
    beginScrolling();
    animateTo(target, PAGE_SNAP);
}

void ScrollContainer::animateTo(Vec2 target, Seconds duration) {
    // A jump still ends the scrolling here, which pairs with the caller's beginScrolling().
    if (duration.count() <= 0.0) {
        applyScroll(target);
        endScrolling();
        return;
    }
    Vec2 start = _scroll;
    _motionTime = 0.0f;
    Tween& tween =
        _ui.app.animator().tween({&_motionKey, lifetime().weak()}, duration, {.ease = Ease::CubicOut});
    tween.to([this] { return _motionTime; },
             [this, start, target](float t) {
                 _motionTime = t;
                 // The last step takes the target itself, since start + (target - start) may miss
                 // it by a rounding error.
                 Vec2 at = t >= 1.0f ? target : start + (target - start) * t;
                 // The content may have shrunk under a target that was inside when the motion began.
                 applyScroll(clamp(target) == target ? at : clamp(at));
             },
             1.0f);
    tween.onComplete = [this] {
        finishMotion();
    };
    _motion = tween.handle();
}

void ScrollContainer::finishMotion() {
    // Cleared before the end is reported: onScrollEnd may start a new motion, and clearing
    // afterwards would lose its handle.
    _motion = {};
    endScrolling();
}

void ScrollContainer::handleWheel(Event& event, const WheelEvent& wheel) {
    if (_dragging || !_scrollsByTouch)
        return;
    Vec2 target = _scroll;
    if (snapsToPages()) {
        // The step counts from the nearest page, so from page 1 with pages of 400 a positive delta
        // aims at 800. When both axes scroll, the wheel moves the vertical one.
        Vec2 page = pageSize();
        float step = wheel.deltaY > 0 ? 1.0f : -1.0f;
        if (scrollsY())
            target.y = (verticalPageIndex() + step) * page.y;
        else
            target.x = (horizontalPageIndex() + step) * page.x;
    } else if (scrollsY()) {
        target.y += wheel.deltaY;
    } else {
        target.x += wheel.deltaY;
    }
    target = clamp(target);
    if (target == clamp(_scroll) && !_motion.isActive())
        return; // at the edge: an outer container may scroll instead
    event.stopPropagation();
    _motion.kill();
    beginScrolling();
    // Without pages the duration is zero, so the start, the move and the end all happen within
    // this call.
    animateTo(target, snapsToPages() ? PAGE_SNAP : Seconds{0});
}

} // namespace engine
