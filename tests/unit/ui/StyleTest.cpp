/*
 * Checks which text look a control ends up with and whether its format is its own copy or the
 * registry's object. SetUp registers the formats and ties them to looks by control kind and style
 * name, so the looks exist before a test adds a control. The tests then read the format back from
 * the text label inside the control. The fixture keeps the registered formats too, so a test can
 * compare them with what is drawn or change one in place.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ToggleButton.h"
#include "tests/unit/ui/UiFixture.h"

namespace engine::testing {
namespace {

struct StyleTest : UiFixture {
    std::shared_ptr<TextFormat> light;
    std::shared_ptr<TextFormat> dark;
    std::shared_ptr<TextFormat> midLight;

    void SetUp() override {
        UiFixture::SetUp();
        light = styles->addFormat("lightFontStyles", *format(26, 0xFFFFFF, HAlign::Centre));
        dark = styles->addFormat("darkFontStyles", *format(24, 0x000000));
        midLight = styles->addFormat("mlightFontStyles", *format(22, 0xFFFFFF, HAlign::Centre));
        // The empty name is the fallback of the kind: a label asking for "no-such-style" gets this
        // white 26-unit look too.
        styles->setLook(ControlKind::Label, "", {.text = StyledFormat{light}});
        styles->setLook(ControlKind::Label, "dark-font-style", {.text = StyledFormat{dark}});
        // Shared makes both buttons draw with midLight itself. The dark label look leaves the
        // sharing out, and its labels get copies.
        styles->setLook(ControlKind::Button, "style-slf-button",
                        {.text = StyledFormat{midLight, FormatSharing::Shared}});
        styles->setLook(
            ControlKind::ToggleButton, "style-ex-toggle-button",
            {.text = StyledFormat{dark}, .selectedText = StyledFormat{midLight}, .labelOffset = {-1, -1}});
    }

    static const TextFormat& drawnFormat(const Label& label) { return label.textLabel().format(); }
};

TEST_F(StyleTest, LabelsTakeTheLookOfTheirStyleOrTheKindDefault) {
    struct Case {
        const char* style;
        float size;
        std::uint32_t rgb;
        HAlign align;
    };
    for (const Case& c :
         {Case{"", 26, 0xFFFFFF, HAlign::Centre}, Case{"dark-font-style", 24, 0x000000, HAlign::Left},
          Case{"no-such-style", 26, 0xFFFFFF, HAlign::Centre}}) {
        SCOPED_TRACE(c.style);
        auto& label = add<Label>("글자", c.style);
        EXPECT_FLOAT_EQ(drawnFormat(label).size, c.size);
        EXPECT_EQ(drawnFormat(label).color.rgb(), c.rgb);
        EXPECT_EQ(drawnFormat(label).align, c.align);
    }
}

TEST_F(StyleTest, CopiedFormatsChangeOneControlSharedOnesChangeAll) {
    auto& first = add<Label>("하나", "dark-font-style");
    auto& second = add<Label>("둘", "dark-font-style");
    first.setColor(Color::fromRgb(0xFF0000));
    EXPECT_EQ(drawnFormat(first).color.rgb(), 0xFF0000u);
    EXPECT_EQ(drawnFormat(second).color.rgb(), 0x000000u);
    EXPECT_EQ(dark->color.rgb(), 0x000000u);

    auto& a = add<Button>("A", "style-slf-button");
    auto& b = add<Button>("B", "style-slf-button");
    midLight->color = Color::fromRgb(0x00FF00); // the theme's object itself
    EXPECT_EQ(drawnFormat(*a.labelNode()).color.rgb(), 0x00FF00u);
    EXPECT_EQ(drawnFormat(*b.labelNode()).color.rgb(), 0x00FF00u);
}

TEST_F(StyleTest, ToggleSwitchesToItsSelectedFormatAndKeepsTheLabelOffset) {
    auto& toggle = add<ToggleButton>("1", "style-ex-toggle-button");
    toggle.setSize(60, 60);
    EXPECT_EQ(drawnFormat(*toggle.labelNode()).color.rgb(), 0x000000u);
    toggle.setSelected(true);
    EXPECT_EQ(drawnFormat(*toggle.labelNode()).color.rgb(), 0xFFFFFFu);
    // The label's whole position is the look's offset: the 60 x 60 size adds nothing to it, and
    // the switch to the selected format leaves it in place.
    EXPECT_FLOAT_EQ(toggle.labelNode()->x(), -1.0f);
    EXPECT_FLOAT_EQ(toggle.labelNode()->y(), -1.0f);
}

} // namespace
} // namespace engine::testing
