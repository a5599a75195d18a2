/*
 * Checks where layout groups put their children and how large the groups become, with quads of
 * known size so that the expected positions can be worked out by hand. Flow, column and row
 * layouts are tried first. Then children are resized, hidden and removed, and positions are read
 * straight afterwards to show that the group has already reacted. The last test taps a page
 * indicator through the fixture's driver.
 */
#include "engine/ui/Layout.h"

#include "engine/display/TextLabel.h"
#include "engine/ui/PageIndicator.h"
#include "tests/unit/ui/UiFixture.h"

namespace engine::testing {
namespace {

struct LayoutTest : UiFixture {};

TEST_F(LayoutTest, FlowFillsRowsInOrderAlignedToTheRight) {
    LayoutGroup group(FlowLayout{.width = 300, .gap = 10, .rowGap = 5});
    for (float w : {100.0f, 120.0f, 90.0f, 210.0f, 50.0f})
        group.emplaceItem<Quad>(w, 40.0f, Color{});
    // Rows of 300: 100 + 120 (a 90 does not fit after them); 90 (nor a 210); 210 + 50.
    struct Want {
        float x;
        float y;
    };
    // The first row is 100 + 10 + 120 = 230 wide, so it starts at 70 and its second item at 180.
    // Rows are 40 high with 5 between them, so they begin at 0, 45 and 90.
    std::vector<Want> want{{300 - 230, 0}, {300 - 120, 0}, {300 - 90, 45}, {300 - 270, 90}, {300 - 50, 90}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(group.childAt(i).x(), want[i].x);
        EXPECT_FLOAT_EQ(group.childAt(i).y(), want[i].y);
    }
    // Three rows of 40 and two gaps of 5; no gap follows the last row.
    EXPECT_FLOAT_EQ(group.size().y, 130.0f);
}

TEST_F(LayoutTest, VerticalAndHorizontalKeepGapsAndPaddingAndSkipHiddenChildren) {
    // Padding reads top, right, bottom, left: 10 appears in y, 6 in x and 4 in the final height.
    LayoutGroup column(VerticalLayout{.gap = 8, .padding = {10, 0, 4, 6}});
    column.emplaceItem<Quad>(50.0f, 20.0f, Color{});
    // A hidden child takes neither its height nor a gap. If it did, the last quad would sit at 76
    // instead of 38.
    column.emplaceItem<Quad>(70.0f, 30.0f, Color{}).setVisible(false);
    auto& last = column.emplaceItem<Quad>(60.0f, 30.0f, Color{});
    column.relayout();
    EXPECT_FLOAT_EQ(last.y(), 10 + 20 + 8);
    EXPECT_FLOAT_EQ(last.x(), 6.0f);
    EXPECT_FLOAT_EQ(column.size().y, 10 + 20 + 8 + 30 + 4);

    LayoutGroup row(HorizontalLayout{.gap = 5, .align = VAlign::Centre});
    row.emplaceItem<Quad>(40.0f, 40.0f, Color{});
    auto& small = row.emplaceItem<Quad>(30.0f, 20.0f, Color{});
    EXPECT_FLOAT_EQ(small.x(), 45.0f);
    // Centred in a row as high as its tallest item: (40 - 20) / 2.
    EXPECT_FLOAT_EQ(small.y(), 10.0f);
}

// No relayout() anywhere: the group hears of every change that moves its items.
TEST_F(LayoutTest, GroupsFollowTheirChildrenWithoutBeingAsked) {
    LayoutGroup column(VerticalLayout{.gap = 10});
    auto& box = column.emplaceChild<Quad>(50.0f, 20.0f, Color{});
    // A label deep inside an item: its new text makes the item taller.
    auto& card = column.emplaceChild<Node>("card");
    auto& text = card.emplaceChild<TextLabel>("한 줄", TextFormat{.size = 20});
    auto& last = column.emplaceChild<Quad>(50.0f, 30.0f, Color{});
    // The last item is 30 high and ends the column, so the column's height must be that item's y
    // plus 30 after each step.
    auto expectLastAt = [&](float want, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_FLOAT_EQ(last.y(), want);
        EXPECT_FLOAT_EQ(column.size().y, want + 30);
    };
    // Text heights are read from the label because they depend on the font.
    float line = text.textHeight();
    expectLastAt(20 + 10 + line + 10, "added");
    box.setSize(50, 40);
    expectLastAt(40 + 10 + line + 10, "resized");
    text.setText("두<br>줄");
    float lines = text.textHeight();
    ASSERT_GT(lines, line);
    expectLastAt(40 + 10 + lines + 10, "text inside an item");
    card.setVisible(false);
    expectLastAt(40 + 10, "hidden");
    (void)column.removeChild(box);
    expectLastAt(0, "removed");

    // Nested: the outer row hears when the inner column grows.
    LayoutGroup row(HorizontalLayout{.gap = 5});
    auto& inner = row.emplaceItem<LayoutGroup>(VerticalLayout{});
    auto& right = row.emplaceItem<Quad>(10.0f, 10.0f, Color{});
    inner.emplaceChild<Quad>(30.0f, 10.0f, Color{});
    // The inner column is as wide as its widest child: 30 + 5 = 35, then 60 + 5 = 65.
    EXPECT_FLOAT_EQ(right.x(), 35.0f);
    inner.emplaceChild<Quad>(60.0f, 10.0f, Color{});
    EXPECT_FLOAT_EQ(right.x(), 65.0f);
}

TEST_F(LayoutTest, PageIndicatorStepsTowardsTheTappedSideUnlessUntouchable) {
    addPicture("page_n", 20, 20);
    addPicture("page_s", 20, 20);
    auto& dots = add<PageIndicator>("page_n", "page_s", 10.0f);
    dots.setPosition(200, 400);
    dots.setPageCount(5);
    std::vector<int> seen;
    dots.onChange = [&](int index, ChangeCause) {
        seen.push_back(index);
    };
    driver->tapAt({200 + 120, 410}); // right of the first symbol
    driver->tapAt({200 + 120, 410});
    driver->tapAt({201, 410});
    // A tap moves one page however far from the selected symbol it lands: 0 to 1, 1 to 2, then
    // back to 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(dots.childAt(1).name(), "pageSelected");
    dots.setTouchable(false);
    driver->tapAt({200 + 120, 410});
    EXPECT_EQ(dots.selectedIndex(), 1);
}

} // namespace
} // namespace engine::testing
