// ScrollContainer: a clipped view onto a larger content node. Dragging scrolls it (the drag
// claims the touch, so controls under the finger are cancelled), a flick carries on and slows
// down, pages snap, edges stretch while dragged past when elastic, and the wheel scrolls too.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/display/Node.h"
#include "engine/ui/UiContext.h"

#include <deque>
#include <functional>
#include <optional>

namespace engine {

struct TouchEvent;
struct WheelEvent;

enum class ScrollAxis { Vertical, Horizontal, Both };

class ScrollContainer : public Node {
public:
    ScrollContainer(UiContext& ui, float width, float height, ScrollAxis axis = ScrollAxis::Vertical);
    ~ScrollContainer() override;

    // Children to scroll go here.
    [[nodiscard]] Node& content() const { return *_content; }
    [[nodiscard]] Vec2 viewSize() const { return _view; }
    void setViewSize(float width, float height);
    // Without a set size, the content's own bounds (from its origin) are measured.
    void setContentSize(std::optional<Vec2> size);
    [[nodiscard]] Vec2 contentSize() const;
    [[nodiscard]] ScrollAxis axis() const { return _axis; }
    void setAxis(ScrollAxis axis) { _axis = axis; }

    [[nodiscard]] Vec2 scrollPosition() const { return _scroll; }
    [[nodiscard]] Vec2 maxScrollPosition() const;
    // Jumps there (clamped), stopping any motion.
    void setScrollPosition(Vec2 position);
    // Moves there over `duration` (clamped; zero jumps), with scroll events.
    void scrollTo(float x, float y, Seconds duration = Seconds{0.5});
    // Stops a flick, snap or programmatic scroll where it stands (and an elastic edge at the edge).
    void stopScrolling();
    [[nodiscard]] bool isScrolling() const { return _isScrolling; }
    [[nodiscard]] bool isDragging() const { return _dragging; }

    // Page snapping: pages of this size (zero on an axis: the view's size on it); none: free scrolling.
    void setPageSize(std::optional<Vec2> size) { _pageSize = size; }
    [[nodiscard]] bool snapsToPages() const { return _pageSize.has_value(); }
    [[nodiscard]] int horizontalPageIndex() const;
    [[nodiscard]] int verticalPageIndex() const;
    [[nodiscard]] int horizontalPageCount() const;
    [[nodiscard]] int verticalPageCount() const;
    void scrollToPage(int horizontal, int vertical, Seconds duration = Seconds{0.5});

    // Off: fingers and the wheel leave it alone (it still scrolls by code); a drag in progress ends.
    [[nodiscard]] bool scrollsByTouch() const { return _scrollsByTouch; }
    void setScrollsByTouch(bool scrolls);

    [[nodiscard]] bool hasElasticEdges() const { return _elastic; }
    void setElasticEdges(bool elastic) { _elastic = elastic; }

    std::function<void()> onScrollStart;
    std::function<void()> onScroll;
    std::function<void()> onScrollEnd;

    [[nodiscard]] Rect contentBounds() const override { return {0, 0, _view.x, _view.y}; }
    [[nodiscard]] std::string describe() const override { return "ScrollContainer"; }

protected:
    // After every change of the scroll position or the view (lists lay out their rows here).
    virtual void scrolled() {}
    // The content's size decides the limits, not this container's own size (that is the view).
    void childChanged(Node& child, ChildChange change) override;
    // Whether the touch now ending was one that stopped a motion (such a touch selects nothing).
    [[nodiscard]] bool touchStoppedMotion() const { return _touchStoppedMotion; }
    [[nodiscard]] Vec2 pageSize() const;
    void applyScroll(Vec2 position);

    UiContext& _ui;

private:
    struct Sample {
        double time;
        Vec2 position;
    };

    void handleTouch(const TouchEvent& touch);
    void handleWheel(Event& event, const WheelEvent& wheel);
    void release();
    void throwWith(Vec2 velocity);
    void snapToPage(Vec2 velocity);
    void animateTo(Vec2 target, Seconds duration);
    void finishMotion();
    // New limits: a position past them comes back inside at once, unless a finger or a motion
    // holds it (the release springs back; motions clamp as they go).
    void limitsChanged();
    void beginScrolling();
    void endScrolling();
    [[nodiscard]] Vec2 clamp(Vec2 position) const;
    [[nodiscard]] Vec2 velocity() const;
    [[nodiscard]] bool scrollsX() const { return _axis != ScrollAxis::Vertical; }
    [[nodiscard]] bool scrollsY() const { return _axis != ScrollAxis::Horizontal; }
    [[nodiscard]] double now() const;

    Node* _content = nullptr;
    Vec2 _view;
    std::optional<Vec2> _contentSize;
    Vec2 _scroll;
    ScrollAxis _axis;
    std::optional<Vec2> _pageSize;
    bool _elastic = true;
    bool _scrollsByTouch = true;

    bool _tracking = false;
    bool _dragging = false;
    bool _touchStoppedMotion = false;
    Vec2 _touchStart;
    Vec2 _scrollAtTouch;
    std::deque<Sample> _samples;

    bool _isScrolling = false;
    AnimationHandle _motion;
    char _motionKey = 0; // the key of this container's own tweens
    float _motionTime = 0.0f;
};

} // namespace engine
