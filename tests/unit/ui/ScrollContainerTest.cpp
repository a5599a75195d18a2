/*
 * Checks dragging, flicking, paging, wheel and programmatic scrolling on a 640 x 400 view placed
 * at y 100, so gestures stay between y 100 and 500 on the stage. Moving the finger up or left
 * raises the scroll position, whose maximum is the content's size less the view's. Input moves the
 * position at once, and advancing the driver's time runs glides, snaps, spring-backs and
 * animations, so a check for rest follows a long enough advance. Where the position matters while
 * the finger is down, a test sends the pointer events itself.
 */
#include "engine/ui/ScrollContainer.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/List.h"
#include "tests/unit/ui/UiFixture.h"

namespace engine::testing {
namespace {

struct ScrollTest : UiFixture {
    // A 640 x 400 view over content of the given size.
    ScrollContainer& makeScroller(ScrollAxis axis, Vec2 content) {
        auto& scroller = add<ScrollContainer>(640.0f, 400.0f, axis);
        scroller.setPosition(0, 100);
        // The quad gives the content its extent, and the limits follow from it: a height of 1200
        // leaves 1200 - 400 = 800 to scroll.
        scroller.content().emplaceChild<Quad>(content.x, content.y, Color{0.8f, 0.8f, 0.8f, 1});
        return scroller;
    }
};

TEST_F(ScrollTest, PagesSnapToTheNearestOrTheFlickedPage) {
    // A negative dragBy moves the finger left, towards the next page; page is the index expected
    // at rest.
    struct Case {
        const char* name;
        float dragBy;
        double seconds;
        int page;
    };
    // Slow drags are decided by distance: 200 is less than half of a 640 page and returns, 400 is
    // more and goes on. A quick drag is decided by speed: 100 in 0.1 s goes on although it is
    // short.
    for (const Case& c :
         {Case{"slow short drag returns", -200, 1.0, 0}, Case{"slow long drag goes on", -400, 1.5, 1},
          Case{"quick flick goes on", -100, 0.1, 1}, Case{"flick right at the start stays", 150, 0.1, 0}}) {
        SCOPED_TRACE(c.name);
        auto& scroller = makeScroller(ScrollAxis::Horizontal, {640 * 3, 400});
        // With a zero page size the view's own size serves as the page, hence the 640 per page
        // below.
        scroller.setPageSize(Vec2{});
        driver->drag({320, 300}, {320 + c.dragBy, 300}, Seconds{c.seconds});
        driver->advance(1.0);
        EXPECT_EQ(scroller.horizontalPageIndex(), c.page);
        EXPECT_FLOAT_EQ(scroller.scrollPosition().x, 640.0f * c.page);
        EXPECT_FALSE(scroller.isScrolling());
        // The next case adds its own scroller at the same place, so this one has to go first. The
        // removal is deferred and needs the advance.
        scroller.removeFromParentLater();
        driver->advance(0.1);
    }
}

TEST_F(ScrollTest, ElasticEdgesStretchWhileDraggedAndSpringBack) {
    auto& scroller = makeScroller(ScrollAxis::Vertical, {640, 1200});
    // drag() also releases the finger, so the stretched position can be seen only by sending the
    // events one at a time.
    driver->app().handleInput(PointerDown{{320, 200}});
    for (int i = 1; i <= 10; ++i) {
        driver->advance(1.0 / 60);
        driver->app().handleInput(PointerMove{{320, 200.0f + 15 * i}});
    }
    EXPECT_LT(scroller.scrollPosition().y, -10.0f); // pulled past the top
    driver->app().handleInput(PointerUp{{320, 350}});
    driver->advance(1.0);
    EXPECT_FLOAT_EQ(scroller.scrollPosition().y, 0.0f);

    scroller.setElasticEdges(false);
    driver->app().handleInput(PointerDown{{320, 200}});
    // Keeps the smallest position of all steps, so a brief pull past the top would show even if it
    // were gone by the release.
    float lowest = 0.0f;
    for (int i = 1; i <= 10; ++i) {
        driver->advance(1.0 / 60);
        driver->app().handleInput(PointerMove{{320, 200.0f + 15 * i}});
        lowest = std::min(lowest, scroller.scrollPosition().y);
    }
    driver->app().handleInput(PointerUp{{320, 350}});
    EXPECT_FLOAT_EQ(lowest, 0.0f);
}

TEST_F(ScrollTest, FlickCarriesOnSlowsDownAndStopsInsideTheEdges) {
    auto& scroller = makeScroller(ScrollAxis::Vertical, {640, 5000});
    std::vector<std::string> events;
    scroller.onScrollStart = [&] {
        events.push_back("start");
    };
    scroller.onScrollEnd = [&] {
        events.push_back("end");
    };
    driver->drag({320, 450}, {320, 250}, Seconds{0.1});
    float atRelease = scroller.scrollPosition().y;
    driver->advance(0.2);
    float early = scroller.scrollPosition().y;
    driver->advance(0.2);
    float later = scroller.scrollPosition().y;
    EXPECT_GT(early, atRelease);
    // Both spans last 0.2 s, so a shorter second distance means a lower speed.
    EXPECT_LT(later - early, early - atRelease); // slowing down
    driver->advance(5.0);
    EXPECT_FALSE(scroller.isScrolling());
    // The drag and the glide after it make up one scroll, with one start and one end.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));

    // A hard flick towards the end stops at the end.
    for (int i = 0; i < 4; ++i)
        driver->drag({320, 480}, {320, 120}, Seconds{0.05});
    driver->advance(6.0);
    EXPECT_FLOAT_EQ(scroller.scrollPosition().y, scroller.maxScrollPosition().y);
    EXPECT_FLOAT_EQ(scroller.maxScrollPosition().y, 5000 - 400);
}

TEST_F(ScrollTest, DragClaimsTheTouchFromAButtonUnderTheFinger) {
    auto& scroller = makeScroller(ScrollAxis::Vertical, {640, 1200});
    addPicture("btn", 200, 80);
    auto& button = scroller.content().emplaceChild<Button>(*ui, "누르기", "");
    button.setSkins("btn");
    button.setPosition(220, 100);
    int triggered = 0;
    button.onTriggered = [&] {
        ++triggered;
    };
    Vec2 start = centreOf(button);
    // The finger moves 30, from y 240 to 210, and so stays within the 200 to 280 where the button
    // began. It is the scroll that cancels the press, not the finger leaving the button.
    driver->drag(start, {start.x, start.y - 30}, Seconds{0.2});
    EXPECT_EQ(triggered, 0);
    EXPECT_FALSE(button.isPressed());
    EXPECT_GT(scroller.scrollPosition().y, 0.0f);
    driver->advance(3.0);
    ASSERT_TRUE(driver->tap(button)); // a plain tap still reaches it
    EXPECT_EQ(triggered, 1);
}

TEST_F(ScrollTest, NestedContainersEachTakeTheDragsOfTheirOwnAxis) {
    auto& pages = makeScroller(ScrollAxis::Horizontal, {640 * 2, 400});
    pages.setPageSize(Vec2{});
    // The list scrolls vertically inside pages that scroll horizontally, so the direction of a
    // drag decides which of the two takes it.
    auto& list = pages.content().emplaceChild<List>(*ui, 640.0f, 400.0f);
    std::vector<ListItem> rows(40, ListItem{"row", {}});
    list.setItems(std::move(rows));

    driver->drag({320, 450}, {320, 250}, Seconds{0.5});
    driver->advance(3.0);
    EXPECT_GT(list.scrollPosition().y, 150.0f);
    EXPECT_FLOAT_EQ(pages.scrollPosition().x, 0.0f);

    // Noted before the sideways drag to show that it does not move the list at all.
    float listAt = list.scrollPosition().y;
    driver->drag({500, 300}, {150, 300}, Seconds{0.5});
    driver->advance(1.0);
    EXPECT_EQ(pages.horizontalPageIndex(), 1);
    EXPECT_FLOAT_EQ(list.scrollPosition().y, listAt);
    EXPECT_EQ(list.selectedIndex(), -1); // neither drag was a tap on a row
}

TEST_F(ScrollTest, WithoutTouchScrollingFingersAndWheelLeaveItAloneButCodeStillScrolls) {
    auto& pages = makeScroller(ScrollAxis::Horizontal, {640 * 3, 400});
    pages.setPageSize(Vec2{});
    pages.setScrollsByTouch(false);
    auto& button = pages.content().emplaceChild<Button>(*ui, "tap", "");
    // The button has no skin, so it is given a size for the tap to hit.
    button.setSize(200, 100);
    button.setPosition(220, 150);
    int taps = 0;
    button.onTriggered = [&] {
        ++taps;
    };

    driver->drag({500, 300}, {100, 300}, Seconds{0.3});
    driver->wheel({320, 300}, 100);
    driver->advance(1.0);
    EXPECT_FLOAT_EQ(pages.scrollPosition().x, 0.0f);
    ASSERT_TRUE(driver->tap(button));
    EXPECT_EQ(taps, 1) << "taps still reach what lies on it";

    // Scrolling from code works while touch scrolling is off: page 2 starts at x 1280.
    pages.scrollToPage(2, 0, Seconds{0.3});
    driver->advance(0.5);
    EXPECT_EQ(pages.horizontalPageIndex(), 2);
    pages.setScrollsByTouch(true);
    // A drag towards a page beyond the last one comes back to it.
    driver->drag({500, 300}, {100, 300}, Seconds{0.3});
    driver->advance(1.0);
    EXPECT_EQ(pages.horizontalPageIndex(), 2) << "the last page";
    driver->drag({100, 300}, {500, 300}, Seconds{0.3});
    driver->advance(1.0);
    EXPECT_EQ(pages.horizontalPageIndex(), 1);
}

TEST_F(ScrollTest, ScrollToAnimatesWithEventsAndWheelScrollsWithinTheEdges) {
    auto& scroller = makeScroller(ScrollAxis::Vertical, {640, 1000});
    int scrolls = 0;
    int ends = 0;
    scroller.onScroll = [&] {
        ++scrolls;
    };
    scroller.onScrollEnd = [&] {
        ++ends;
    };
    scroller.scrollTo(0, 450, Seconds{0.5});
    driver->advance(0.25);
    // Half way through the time the position need only lie between start and target, which leaves
    // the easing open.
    EXPECT_GT(scroller.scrollPosition().y, 0.0f);
    EXPECT_LT(scroller.scrollPosition().y, 450.0f);
    driver->advance(0.3);
    EXPECT_FLOAT_EQ(scroller.scrollPosition().y, 450.0f);
    EXPECT_GT(scrolls, 2);
    EXPECT_EQ(ends, 1);

    scroller.scrollTo(0, 100, Seconds{1.0});
    driver->advance(0.2);
    scroller.stopScrolling();
    float stopped = scroller.scrollPosition().y;
    driver->advance(1.0);
    EXPECT_FLOAT_EQ(scroller.scrollPosition().y, stopped);
    // Stopping an animation early counts as an end too, so this is the second one.
    EXPECT_EQ(ends, 2);

    scroller.setScrollPosition({0, 500});
    driver->wheel({320, 300}, 60);
    EXPECT_FLOAT_EQ(scroller.scrollPosition().y, 560.0f);
    // 560 + 600 would be 1160, but the position stops at 1000 - 400.
    driver->wheel({320, 300}, 600);
    EXPECT_FLOAT_EQ(scroller.scrollPosition().y, 600.0f); // the maximum
}

TEST_F(ScrollTest, LimitsFollowTheContentAsRowsComeAndGo) {
    auto& scroller = add<ScrollContainer>(640.0f, 400.0f, ScrollAxis::Vertical);
    scroller.setPosition(0, 100);
    auto& column = scroller.content().emplaceChild<LayoutGroup>(VerticalLayout{});
    auto addRows = [&](int count) {
        for (int i = 0; i < count; ++i)
            column.emplaceChild<Quad>(640.0f, 100.0f, Color{0.8f, 0.8f, 0.8f, 1});
    };
    auto removeRows = [&](int count) {
        // Removal is deferred, so the number of children stays the same during the loop and i has
        // to step back from the end: with ten rows and a count of four it marks 9, 8, 7 and 6. The
        // single frame afterwards carries the removals out.
        for (int i = 0; i < count; ++i)
            column.childAt(column.numChildren() - 1 - i).removeFromParentLater();
        driver->advance(1.0 / 60);
    };
    addRows(3);
    // Three rows are 300 high, less than the view, so the limit is 0 and not -100.
    EXPECT_FLOAT_EQ(scroller.maxScrollPosition().y, 0.0f);
    addRows(7);
    EXPECT_FLOAT_EQ(scroller.maxScrollPosition().y, 1000 - 400);

    // Dragged to the end, then the last rows go: the position is back inside on the next frame.
    for (int i = 0; i < 4; ++i)
        driver->drag({320, 480}, {320, 120}, Seconds{0.05});
    driver->advance(6.0);
    ASSERT_FLOAT_EQ(scroller.scrollPosition().y, 600.0f);
    removeRows(4);
    EXPECT_FLOAT_EQ(scroller.maxScrollPosition().y, 200.0f);
    EXPECT_FLOAT_EQ(scroller.scrollPosition().y, 200.0f);
    // The content node is placed at the negated scroll position, so it must have moved along.
    EXPECT_FLOAT_EQ(-scroller.content().y(), 200.0f);
    EXPECT_FALSE(scroller.isScrolling());

    // A programmatic scroll whose target is cut away stops at the new end.
    addRows(4);
    scroller.setScrollPosition({0, 0});
    scroller.scrollTo(0, 600, Seconds{0.5});
    driver->advance(0.1);
    // Five rows remain of ten, which leaves 500 - 400 = 100 while the animation is still heading
    // for 600.
    removeRows(5);
    driver->advance(1.0);
    EXPECT_FLOAT_EQ(scroller.maxScrollPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(scroller.scrollPosition().y, 100.0f);

    // Held by a finger, the position stays where the finger put it until the release.
    scroller.setScrollPosition({0, 100});
    driver->app().handleInput(PointerDown{{320, 300}});
    for (int i = 1; i <= 5; ++i) {
        driver->advance(1.0 / 60);
        driver->app().handleInput(PointerMove{{320, 300.0f - 10 * i}});
    }
    // The finger has moved up by 50 from the end position of 100. Taking a row away lowers the
    // limit to 0, yet the position may not jump under the finger.
    float held = scroller.scrollPosition().y;
    column.childAt(0).removeFromParentLater();
    driver->advance(1.0 / 60);
    EXPECT_FLOAT_EQ(scroller.scrollPosition().y, held);
    driver->app().handleInput(PointerUp{{320, 250}});
    // After the release the position returns to the new limit: four rows fill the view exactly.
    driver->advance(1.0);
    EXPECT_FLOAT_EQ(scroller.maxScrollPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(scroller.scrollPosition().y, 0.0f);
}

} // namespace
} // namespace engine::testing
