/*
 * Draws a card from a nine-slice picture placed so that its shadow margin falls outside the card's
 * box; with no picture, nothing is drawn.
 */
#include "src/view/comm/BoardCard.h"

#include "engine/display/Image.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"

namespace app {

namespace {

// The picture's white face lies inside a margin that holds its shadow.
constexpr float MARGIN_X = 6.0f;
constexpr float MARGIN_TOP = 4.0f;
constexpr float MARGIN_BOTTOM = 8.0f;
const engine::Rect CENTRE{36, 36, 48, 48};

} // namespace

BoardCard::BoardCard(engine::UiContext& ui)
    : Node("card") {
    setTouchable(false);
    if (auto picture = ui.styles.picture(PICTURE)) {
        _slice = &emplaceChild<engine::NineSlice>(*picture, CENTRE, "cardFace");
        _slice->setPosition(-MARGIN_X, -MARGIN_TOP);
    }
}

// A 600 x 200 box gives a 612 x 212 slice: 6 more at each side, 4 above and 8 below.
void BoardCard::setSize(float width, float height) {
    if (_slice)
        _slice->setSize(width + 2 * MARGIN_X, height + MARGIN_TOP + MARGIN_BOTTOM);
}

} // namespace app
