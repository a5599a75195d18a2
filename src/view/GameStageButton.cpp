/*
 * Assembles a round stage button from pictures on the button's face, in drawing order: tinted
 * base, place picture, tinted number circle with its label, then the medal if there is one. The
 * pictures go through addPicture(), which returns a node even for a missing picture, so the
 * constructor tints and positions without null checks and casts only where it needs a picture's
 * size. The stage index counts from 0, while the node name and the printed number count from 1.
 */
#include "src/view/GameStageButton.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"

namespace app {

namespace {

constexpr float NUMBER_INSET = 4.0f;
constexpr float NUMBER_TEXT_SIZE = 24.0f;
// The medal overlaps the base's top right.
constexpr float MEDAL_X = 140.0f;
constexpr float MEDAL_Y = -6.0f;

} // namespace

GameStageButton::GameStageButton(engine::UiContext& ui, int stage, engine::Color color,
                                 const std::string& medal)
    : Button(ui)
    , _stage(stage)
    , _medal(medal) {
    setName("stage" + std::to_string(stage + 1));
    setSize(SIZE, SIZE);
    setPressedScale(PRESSED_SCALE);

    addPicture("stage_base", "base").setTint(color);
    auto& place = addPicture("btn_stage_" + std::to_string(stage), "place");
    if (auto* image = dynamic_cast<engine::Image*>(&place))
        image->setPosition((SIZE - image->size().x) / 2, (SIZE - image->size().y) / 2);

    auto& number = addPicture("stage_number", "numberCircle");
    number.setTint(color);
    number.setPosition(NUMBER_INSET, NUMBER_INSET);
    auto& text = _face->emplaceChild<engine::Label>(ui, std::to_string(stage + 1));
    text.setName("number");
    text.setTouchable(false);
    text.format().size = NUMBER_TEXT_SIZE;
    text.format().bold = true;
    text.format().align = engine::HAlign::Centre;
    text.format().verticalAlign = engine::VAlign::Centre;
    const auto* circle = dynamic_cast<engine::Image*>(&number);
    // The label takes over the circle's box so that the digits centre in it; without the picture a
    // box of 48 by 48 keeps the number in the same corner.
    const engine::Vec2 circleSize = circle ? circle->size() : engine::Vec2{48, 48};
    text.setWidth(circleSize.x);
    text.setHeight(circleSize.y);
    text.setPosition(number.x(), number.y());

    if (!medal.empty())
        addPicture(medal, "medal").setPosition(MEDAL_X, MEDAL_Y);
}

// On the face, so the parts shrink with it while pressed. A picture the store lacks leaves an
// empty node in its place.
engine::Node& GameStageButton::addPicture(const std::string& picture, const std::string& name) {
    engine::Node* node = nullptr;
    if (auto region = _ui.styles.picture(picture))
        node = &_face->emplaceChild<engine::Image>(*region, name);
    else
        node = &_face->emplaceChild<engine::Node>(name);
    node->setTouchable(false);
    return *node;
}

} // namespace app
