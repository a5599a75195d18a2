/*
 * Lays out three equal columns, each a muted title above a bold value, with thin upright rules
 * between them. The constructor does all the work once, and the labels become children of the
 * node. Pointers to the value labels are kept so that the owner can change a number later without
 * a rebuild.
 */
#include "src/component/SummaryColumns.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "src/utils/TextColours.h"

namespace app {

namespace {

// Same order as TITLES and the constructor's values, since one index picks from all three.
constexpr std::array<const char*, 3> VALUE_NAMES{"goldToday", "studyDays", "consecutiveDays"};
constexpr std::uint32_t TITLE_COLOUR = text_colours::MUTED;
constexpr std::uint32_t VALUE_COLOUR = text_colours::TEAL;
constexpr std::uint32_t RULE_COLOUR = 0xE6E0D6;
constexpr float RULE_WIDTH = 2.0f;
constexpr float RULE_INSET = 8.0f;

engine::Label& addText(engine::UiContext& ui, engine::Node& parent, const std::string& text, float size,
                       std::uint32_t colour, float width) {
    auto& label = parent.emplaceChild<engine::Label>(ui, text, "dark-font-style");
    label.setTouchable(false);
    label.format().size = size;
    label.format().align = engine::HAlign::Centre;
    label.setColor(engine::Color::fromRgb(colour));
    // The text shrinks to the width set below, so a long number stays inside its column.
    label.setShrinkToFit(true);
    label.setWidth(width);
    return label;
}

} // namespace

SummaryColumns::SummaryColumns(engine::UiContext& ui, float width, const std::array<int, 3>& values)
    : Node("summaryColumns")
    , _width(width) {
    setTouchable(false);
    const float column = width / 3;
    for (std::size_t k = 0; k < TITLES.size(); ++k) {
        const float x = column * static_cast<float>(k);
        auto& title = addText(ui, *this, TITLES[k], TITLE_SIZE, TITLE_COLOUR, column);
        title.setX(x);
        auto& value = addText(ui, *this, std::to_string(values[k]), VALUE_SIZE, VALUE_COLOUR, column);
        value.setName(VALUE_NAMES[k]);
        value.format().bold = true;
        value.setPosition(x, VALUE_TOP);
        _values[k] = &value;
        // Rules stand only between columns, centred on the boundary: at width 600 they start at x
        // 199 and 399, each 70 high.
        if (k > 0)
            emplaceChild<engine::Quad>(RULE_WIDTH, HEIGHT - 2 * RULE_INSET,
                                       engine::Color::fromRgb(RULE_COLOUR))
                .setPosition(x - RULE_WIDTH / 2, RULE_INSET);
    }
}

} // namespace app
