/*
 * Exercises a list 640 wide and 600 high: how it reuses renderers, sizes its rows, selects, keeps
 * its scroll position and measures new data. Renderers exist for rows in view, so a test brings a
 * row into view before it asks for that row's renderer. Drags start a movement that goes on after
 * the release, hence the long advances before anything is counted.
 */
#include "engine/ui/List.h"

#include "engine/text/TextLayout.h"
#include "engine/ui/Label.h"
#include "tests/unit/ui/UiFixture.h"

namespace engine::testing {
namespace {

struct ListTest : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        // With rows of 60 and no gap or padding, row n starts at n * 60, which the expected
        // numbers below build on.
        styles->setLook(ControlKind::List, "", {.text = StyledFormat{format(24, 0x000000)}, .height = 60.0f});
    }

    static std::vector<ListItem> rows(int count) {
        std::vector<ListItem> items;
        // The label carries the index, so a reused renderer that still shows an old row can be
        // told by its text.
        for (int i = 0; i < count; ++i)
            items.push_back({"row " + std::to_string(i), i});
        return items;
    }

    List& makeList(float height = 600) {
        auto& list = add<List>(640.0f, height);
        list.setPosition(0, 100);
        return list;
    }
};

TEST_F(ListTest, ThousandRowsMakeRenderersOnlyForTheRowsInView) {
    auto& list = makeList();
    list.setItems(rows(1000));
    EXPECT_EQ(list.renderersCreated(), 10u); // 600 / 60
    EXPECT_FLOAT_EQ(list.maxScrollPosition().y, 1000 * 60 - 600);
    list.scrollToIndex(500);
    // Row 500 starts at 30000, which leaves row 0 far outside the view.
    EXPECT_NE(list.rendererFor(500), nullptr);
    EXPECT_EQ(list.rendererFor(0), nullptr);
    for (int i = 0; i < 5; ++i)
        driver->drag({320, 600}, {320, 200}, Seconds{0.2});
    driver->advance(5.0);
    EXPECT_LE(list.renderersCreated(), 12u); // reused as rows scroll past
    // A view of 600 that starts inside a row touches eleven rows of 60: nine whole ones and a part
    // at either end.
    EXPECT_LE(list.renderersInUse(), 11u);
    // The row at the top edge may be cut off, so the next one is taken. At position 1230, for
    // example, 1230 / 60 gives 20 and row 21 starts at 1260, well inside the view.
    auto* shown = list.rendererFor(static_cast<std::size_t>(list.scrollPosition().y / 60) + 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(static_cast<Label*>(shown->childByName("label"))->plainText(),
              "row " + std::to_string(shown->index()));
}

TEST_F(ListTest, RowsAreAsHighAsTheLinesOfTheirTextNeedWithGapsAndPadding) {
    auto& list = makeList();
    list.setPadding({10, 0, 20, 0});
    list.setGap(5);
    std::string longText;
    for (int i = 0; i < 30; ++i)
        longText += "문법 공부 ";
    list.setItems({{"짧은 줄", {}}, {longText, {}}, {"다음 줄", {}}});
    float oneLine = list.rowHeight(0);
    // The lines are counted at a width of 608, which takes the row's text to have 32 less than the
    // list.
    float lines = measureText(longText, *format(24, 0), 640 - 32).lines;
    ASSERT_GT(lines, 2);
    EXPECT_FLOAT_EQ(oneLine, 60.0f);
    // A lower bound, as the exact line height depends on the font: five lines must give more than
    // 60 + 3 * 24 = 132.
    EXPECT_GT(list.rowHeight(1), oneLine + (lines - 2) * 24);
    EXPECT_FLOAT_EQ(list.rowTop(0), 10.0f);
    EXPECT_FLOAT_EQ(list.rowTop(1), 10 + oneLine + 5);
    EXPECT_FLOAT_EQ(list.rowTop(2), list.rowTop(1) + list.rowHeight(1) + 5);
    // The bottom padding of 20 follows the last row directly, without another gap.
    EXPECT_FLOAT_EQ(list.contentSize().y, list.rowTop(2) + list.rowHeight(2) + 20);
    EXPECT_FLOAT_EQ(list.rendererFor(2)->y(), list.rowTop(2));
}

TEST_F(ListTest, TapSelectsARowButADragDoesNot) {
    auto& list = makeList();
    list.setItems(rows(50));
    std::vector<std::pair<int, ChangeCause>> changes;
    list.onChange = [&](int index, ChangeCause cause) {
        changes.emplace_back(index, cause);
    };
    ASSERT_TRUE(driver->tap(*list.rendererFor(3)));
    EXPECT_EQ(list.selectedIndex(), 3);
    // The drag starts on row 5, at y 430 on the stage, and moves up by 230. Its release must not
    // count as a tap.
    driver->drag(centreOf(*list.rendererFor(5)), {320, 200});
    driver->advance(3.0);
    EXPECT_EQ(list.selectedIndex(), 3);
    list.setSelectedIndex(7);
    // Selecting from code is reported as well, with its own cause; the drag adds no entry.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_pair(3, ChangeCause::Tap));
    EXPECT_EQ(changes[1], std::make_pair(7, ChangeCause::Code));
}

TEST_F(ListTest, NewDataKeepsTheScrollPositionOnlyWhenAsked) {
    auto& list = makeList();
    list.setItems(rows(100));
    list.setScrollPosition({0, 900});
    list.setSelectedIndex(20);
    list.setItems(rows(120), KeepScroll::Yes);
    EXPECT_FLOAT_EQ(list.scrollPosition().y, 900.0f);
    EXPECT_EQ(list.selectedIndex(), 20);
    // 900 / 60 = 15, so row 15 is the first one in view.
    EXPECT_NE(list.rendererFor(15), nullptr);
    list.setItems(rows(12), KeepScroll::Yes); // shorter: clamped to its end
    EXPECT_FLOAT_EQ(list.scrollPosition().y, 12 * 60 - 600);
    list.setItems(rows(100), KeepScroll::No);
    EXPECT_FLOAT_EQ(list.scrollPosition().y, 0.0f);
    // Without KeepScroll::Yes the selection is dropped along with the position.
    EXPECT_EQ(list.selectedIndex(), -1);
}

TEST_F(ListTest, OnlyNewOrChangedRowsAreMeasuredAgain) {
    auto& list = makeList();
    std::vector<int> measured;
    list.setRowHeight([&](const ListItem& item, std::size_t index, float) {
        measured.push_back(static_cast<int>(index));
        // The longest label at first, "row 2999", has 8 characters and stays at 60; "a much longer
        // label" has 19 and gets 120.
        return item.label.size() > 8 ? 120.0f : 60.0f;
    });
    auto items = rows(3000);
    list.setItems(items);
    EXPECT_EQ(measured.size(), 3000u);
    // This pointer and the count of renderers made are compared later to show that none was
    // replaced.
    ListItemRenderer* top = list.rendererFor(0);
    std::size_t made = list.renderersCreated();

    // A board's next page: the fifteen new rows only, the rows in view untouched.
    measured.clear();
    list.appendItems(rows(15));
    EXPECT_EQ(measured.size(), 15u);
    EXPECT_EQ(list.items().size(), 3015u);
    EXPECT_FLOAT_EQ(list.rowTop(3014) - list.rowTop(3013), 60.0f);
    EXPECT_EQ(list.rendererFor(0), top);

    // The same list handed in again with one row changed and one more at the end.
    items = list.items();
    items[5].label = "a much longer label";
    items.push_back({"row new", 0});
    measured.clear();
    list.setItems(items, KeepScroll::Yes);
    EXPECT_EQ(measured, (std::vector<int>{5, 3015}));
    EXPECT_FLOAT_EQ(list.rowHeight(5), 120.0f);
    EXPECT_FLOAT_EQ(list.rowTop(6) - list.rowTop(5), 120.0f);
    EXPECT_EQ(list.rendererFor(0), top) << "rows in view are shown again, not made anew";
    EXPECT_EQ(list.renderersCreated(), made);

    // A refresh measures unchanged rows too, 3016 in all, for height functions whose result
    // depends on more than the item.
    measured.clear();
    list.refreshItems();
    EXPECT_EQ(measured.size(), items.size()) << "heights that follow something else than the label";
}

} // namespace
} // namespace engine::testing
