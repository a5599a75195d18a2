/*
 * Drives a tree list by taps and by calls and checks the flat list of rows it shows. Entries are
 * nested, but items() holds just the open ones in display order, so expanding a branch shifts the
 * row numbers below it. A location is the path of child indices from the top and stays valid when
 * rows shift. The tests therefore name entries by location and look up rows for the current state
 * of the tree.
 */
#include "engine/ui/TreeList.h"

#include "engine/ui/Label.h"
#include "tests/unit/ui/UiFixture.h"

namespace engine::testing {
namespace {

struct TreeListTest : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        // The centre rectangle in the look leaves 30 units on all four sides of this picture: 626
        // - (30 + 566) = 30 and 105 - (30 + 45) = 30.
        addPicture("bookMarkList", 626, 105);
        styles->setLook(ControlKind::TreeList, "",
                        {.text = StyledFormat{format(24, 0xA0A0A0)},
                         .selectedText = StyledFormat{format(24, 0x82D2DD)},
                         .background = "bookMarkList",
                         .backgroundCentre = Rect{30, 30, 566, 45},
                         .indent = 20,
                         .childIndent = 20});
        tree = &add<TreeList>(640.0f, 700.0f);
        tree->setPosition(0, 50);
        // Texts that look like the other level: the look must come from depth alone.
        tree->setEntries({{"Chapter 1", {{"Lesson 1", {}, {}}, {"Lesson 2", {}, {}}}, {}},
                          {"Lesson 2", {{"Chapter 3", {}, {}}}, {}},
                          {"Lesson 3", {}, {}}});
    }

    // The row must have a renderer at the moment, since the result of rendererFor is used without
    // a check.
    [[nodiscard]] std::uint32_t colourOfRow(std::size_t row) const {
        return static_cast<Label*>(tree->rendererFor(row)->childByName("label"))
            ->textLabel()
            .format()
            .color.rgb();
    }

    TreeList* tree = nullptr;
};

TEST_F(TreeListTest, TappingAHeaderExpandsAndCollapsesItsBranch) {
    EXPECT_EQ(tree->items().size(), 3u);
    ASSERT_TRUE(driver->tap(*tree->rendererFor(0)));
    EXPECT_TRUE(tree->isExpanded({0}));
    ASSERT_EQ(tree->items().size(), 5u);
    EXPECT_EQ(tree->items()[1].label, "Lesson 1");
    // This is the top-level "Lesson 2", pushed from row 1 to row 3 by the two opened children; the
    // child of the same name is at row 2.
    EXPECT_EQ(tree->items()[3].label, "Lesson 2");
    ASSERT_TRUE(driver->tap(*tree->rendererFor(0)));
    EXPECT_EQ(tree->items().size(), 3u);
}

TEST_F(TreeListTest, TopLevelEntriesUseTheHeaderLookAndDeeperOnesTheRegularLook) {
    tree->setExpanded({0}, true);
    EXPECT_EQ(colourOfRow(0), 0x82D2DDu); // "Chapter 1" at the top level
    EXPECT_EQ(colourOfRow(1), 0xA0A0A0u); // "Lesson 1" below it
    EXPECT_EQ(colourOfRow(3), 0x82D2DDu);
    auto* child = static_cast<Label*>(tree->rendererFor(1)->childByName("label"));
    auto* header = static_cast<Label*>(tree->rendererFor(0)->childByName("label"));
    EXPECT_FLOAT_EQ(child->x() - header->x(), 20.0f);
}

TEST_F(TreeListTest, SelectingAChildReportsItsLocationAndTheAccessoryDoesNotSelect) {
    std::vector<TreeLocation> selected;
    tree->onSelect = [&](const std::optional<TreeLocation>& location, ChangeCause) {
        // A change that reports no location is left out, so the list holds real selections alone.
        if (location)
            selected.push_back(*location);
    };
    ASSERT_TRUE(driver->tap(*tree->rendererFor(1)->childByName("accessoryArea")));
    EXPECT_TRUE(tree->isExpanded({1}));
    EXPECT_TRUE(selected.empty());
    ASSERT_TRUE(driver->tap(*tree->rendererFor(2))); // "Chapter 3" under "Lesson 2"
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], (TreeLocation{1, 0}));
    // Collapsing and opening again keeps the selection on the same entry.
    tree->setExpanded({1}, false);
    tree->setExpanded({0}, true);
    tree->setExpanded({1}, true);
    // With both branches open, "Chapter 1" and its two children fill rows 0 to 2 and "Lesson 2" is
    // row 3, so the selected {1, 0} has moved from row 2 to row 4.
    EXPECT_EQ(tree->selectedIndex(), 4);
}

TEST_F(TreeListTest, ScrollToAnEntryOpensItsBranch) {
    std::vector<TreeEntry> many;
    for (int i = 0; i < 20; ++i)
        many.push_back({"Lesson " + std::to_string(i), {{"a", {}, {}}, {"b", {}, {}}}, {}});
    tree->setEntries(std::move(many));
    tree->scrollToLocation({15, 1});
    EXPECT_TRUE(tree->isExpanded({15}));
    auto row = tree->rowOf({15, 1});
    ASSERT_TRUE(row);
    // The row goes to the top of the view unless the content ends first, in which case the scroll
    // stops at its maximum.
    EXPECT_FLOAT_EQ(tree->scrollPosition().y, std::min(tree->rowTop(*row), tree->maxScrollPosition().y));
    EXPECT_NE(tree->rendererFor(*row), nullptr);
}

} // namespace
} // namespace engine::testing
