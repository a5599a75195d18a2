/*
 * Drives a picker over twelve nations, from its label to the list it opens and back. A tap on the
 * picker opens the list; a tap on a row there stores the index, updates the label and closes the
 * list. The change callback runs when the index really differs, so tests attach it after any
 * preselection. openList() is used after a tap has opened the list, since the row renderers are
 * reached through it.
 */
#include "engine/ui/Picker.h"

#include "engine/ui/Label.h"
#include "tests/unit/ui/UiFixture.h"

namespace engine::testing {
namespace {

struct PickerTest : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        // Text and prompt get different colours so that a test can tell from the label's format
        // which of the two is in use.
        styles->setLook(
            ControlKind::Picker, "",
            {.text = StyledFormat{format(24, 0xAEA494)}, .prompt = StyledFormat{format(24, 0xD0D0D0)}});
        picker = &add<Picker>(400.0f, 60.0f);
        picker->setPosition(100, 100);
        picker->setPrompt("Nation");
        std::vector<ListItem> nations;
        for (const char* name : {"Korea", "Japan", "China", "Spain", "Mexico", "Chile", "Peru", "Vietnam",
                                 "Nepal", "Mongolia", "France", "Brazil"})
            nations.push_back({name, {}});
        picker->setItems(std::move(nations));
    }

    // Reads the format from the label that is shown, not from the look set above.
    [[nodiscard]] const TextFormat& shownFormat() const { return picker->labelNode()->textLabel().format(); }

    // Set by SetUp, which runs before each test body; a plain pointer to the picker added there.
    Picker* picker = nullptr;
};

TEST_F(PickerTest, ShowsThePromptUntilSomethingIsSelectedAndAPreselection) {
    EXPECT_EQ(picker->labelNode()->plainText(), "Nation");
    EXPECT_EQ(shownFormat().color.rgb(), 0xD0D0D0u);
    picker->setSelectedIndex(3);
    EXPECT_EQ(picker->labelNode()->plainText(), "Spain");
    EXPECT_EQ(shownFormat().color.rgb(), 0xAEA494u);
    // An index of -1 means nothing is selected and brings the prompt back.
    picker->setSelectedIndex(-1);
    EXPECT_EQ(picker->labelNode()->plainText(), "Nation");
}

TEST_F(PickerTest, OpenedListShowsThePreselectedRowAndATapPicksAnother) {
    picker->setSelectedIndex(10);
    std::vector<std::pair<int, ChangeCause>> changes;
    // Attached after the preselection, so the changes collected here come from the tap alone.
    picker->onChange = [&](int index, ChangeCause cause) {
        changes.emplace_back(index, cause);
    };
    ASSERT_TRUE(driver->tap(*picker));
    ASSERT_TRUE(picker->isOpen());
    List* list = picker->openList();
    ASSERT_NE(list->rendererFor(10), nullptr); // scrolled to it
    EXPECT_EQ(list->selectedIndex(), 10);

    // Row 1 has to be in view before the tap, because its renderer is what gets tapped.
    list->scrollToIndex(0);
    ASSERT_TRUE(driver->tap(*list->rendererFor(1)));
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(picker->selectedIndex(), 1);
    EXPECT_EQ(picker->labelNode()->plainText(), "Japan");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(1, ChangeCause::Tap));
    // The picker counts as closed right after the tap; the pop-up manager is asked a moment later.
    driver->advance(0.1);
    EXPECT_FALSE(popUps->isAnyOpen());
}

TEST_F(PickerTest, TappingTheChosenRowClosesTheListWithoutAChange) {
    picker->setSelectedIndex(2);
    int changes = 0;
    picker->onChange = [&](int, ChangeCause) {
        ++changes;
    };
    ASSERT_TRUE(driver->tap(*picker));
    // Row 2 is already selected, so the index stays the same and the callback is not run.
    ASSERT_TRUE(driver->tap(*picker->openList()->rendererFor(2)));
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(picker->selectedIndex(), 2);
    EXPECT_EQ(changes, 0);
}

TEST_F(PickerTest, ACustomRendererDrawsTheRowsAtItsHeight) {
    // Stores the label instead of drawing it. It has no children, so contentBounds() supplies the
    // 400 x 90 area that a tap can hit.
    struct Row final : ListItemRenderer {
        void setItem(const ListItem& item, std::size_t, float) override { label = item.label; }
        [[nodiscard]] Rect contentBounds() const override { return {0, 0, 400, 90}; }
        std::string label;
    };
    // The height given here equals the height of the renderer's bounds, and the list uses it for
    // its rows in place of 60 or a height taken from text.
    picker->setListRenderer([] { return std::make_unique<Row>(); }, 90.0f);
    ASSERT_TRUE(driver->tap(*picker));
    List* list = picker->openList();
    // The cast gives null for any other renderer type, so it proves that the list used the
    // factory.
    auto* row = dynamic_cast<Row*>(list->rendererFor(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->label, "Japan");
    EXPECT_FLOAT_EQ(list->rowHeight(1), 90.0f);
    ASSERT_TRUE(driver->tap(*row));
    EXPECT_EQ(picker->selectedIndex(), 1);
}

TEST_F(PickerTest, TappingBesideTheOpenListClosesItWithoutAChange) {
    ASSERT_TRUE(driver->tap(*picker));
    ASSERT_TRUE(picker->isOpen());
    // This point lies outside the picker, which starts at (100, 100), and outside its list.
    driver->tapAt({20, 20});
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(picker->selectedIndex(), -1);
}

} // namespace
} // namespace engine::testing
