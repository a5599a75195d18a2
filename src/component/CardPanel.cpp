/*
 * Draws a card background that can be resized, with an accent strip and a heading when a heading
 * text is given. The background is a nine-slice if the picture is found and a plain quad if not,
 * and setSize handles both. Owners place their contents from contentTop, which depends on whether
 * a heading was made.
 */
#include "src/component/CardPanel.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"

#include <algorithm>

namespace app {

namespace {

constexpr std::uint32_t CARD_COLOUR = 0xFFFFFF;
constexpr std::uint32_t HEADING_COLOUR = 0x333333;
constexpr std::uint32_t ACCENT_COLOUR = 0x00BCD4;
constexpr float ACCENT_WIDTH = 6.0f;
constexpr float HEADING_X = 16.0f; // past the inset, right of the accent
constexpr float HEADING_Y = 14.0f;

} // namespace

CardPanel::CardPanel(engine::UiContext& ui, float width, float height, const std::string& heading)
    : Node("cardPanel")
    , _width(std::max(width, 0.0f))
    , _height(std::max(height, 0.0f)) {
    if (auto region = ui.styles.picture(PICTURE))
        _background = &emplaceChild<engine::NineSlice>(*region, PICTURE_CENTRE, "cardBackground");
    else // the card without its picture still reads as a card
        _background = &emplaceChild<engine::Quad>(_width, _height, engine::Color::fromRgb(CARD_COLOUR));
    _background->setTouchable(false);
    // Gives the nine-slice its size, which its construction above did not set.
    setSize(_width, _height);
    if (heading.empty())
        return;
    // The strip starts at 18 + 16 - 6 - 8 = 20 and ends at 26, leaving 8 units before the heading
    // at 34.
    emplaceChild<engine::Quad>(ACCENT_WIDTH, HEADING_SIZE, engine::Color::fromRgb(ACCENT_COLOUR), "accent")
        .setPosition(INSET + HEADING_X - ACCENT_WIDTH - 8, INSET + HEADING_Y + 4);
    _heading = &emplaceChild<engine::Label>(ui, heading, "dark-font-style");
    _heading->setName("heading");
    _heading->setTouchable(false);
    _heading->format().size = HEADING_SIZE;
    _heading->format().bold = true;
    _heading->setColor(engine::Color::fromRgb(HEADING_COLOUR));
    _heading->setPosition(INSET + HEADING_X, INSET + HEADING_Y);
}

void CardPanel::setSize(float width, float height) {
    // Negative sizes become 0, as in the constructor, so the bounds cannot turn inside out.
    _width = std::max(width, 0.0f);
    _height = std::max(height, 0.0f);
    if (auto* slice = dynamic_cast<engine::NineSlice*>(_background))
        slice->setSize(_width, _height);
    else if (auto* quad = dynamic_cast<engine::Quad*>(_background))
        quad->setSize(_width, _height);
    notifyResized();
}

float CardPanel::contentTop() const {
    // Gives 18 + 56 = 74 with a heading and 18 without one.
    return _heading ? INSET + HEADING_HEIGHT : INSET;
}

} // namespace app
