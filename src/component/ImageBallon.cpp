/*
 * Builds every bubble once, transparent, and animates them with two independent timelines:
 * _appearance fades in the bubbles and _content, while _change swaps the picture inside. The group
 * and the picture each have their own alpha, so a picture change can run during the appearance
 * without both writing the same value. The handle of each timeline is kept so that a new call can
 * kill the old run before it sets the parts.
 */
#include "src/component/ImageBallon.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"

namespace app {

namespace {

using engine::NodeProperty;
using engine::Placement;
using engine::Seconds;

// Where the parts stand, from the big bubble's top left corner: the small bubbles trail from its
// side towards the top of the thinking figure's head, the smaller one nearest it.
constexpr engine::Vec2 SMALL_LEFT_NEAR{-60, 128};
constexpr engine::Vec2 SMALL_LEFT_FAR{-34, 88};
constexpr engine::Vec2 SMALL_RIGHT_NEAR{320, 136};
constexpr engine::Vec2 SMALL_RIGHT_FAR{282, 104};
// The cloud's middle sits a little above the picture's box: its lower scallops are deeper.
constexpr float CONTENT_CENTRE_Y = 98.0f;

} // namespace

ImageBallon::ImageBallon(engine::UiContext& ui)
    : Node("imageBallon")
    , _ui(ui) {
    setTouchable(false);
    _smallLeft[0] = addPart("thinkBubbleLeft0", SMALL_LEFT_NEAR.x, SMALL_LEFT_NEAR.y);
    _smallLeft[1] = addPart("thinkBubbleLeft1", SMALL_LEFT_FAR.x, SMALL_LEFT_FAR.y);
    _smallRight[0] = addPart("thinkBubbleRight0", SMALL_RIGHT_NEAR.x, SMALL_RIGHT_NEAR.y);
    _smallRight[1] = addPart("thinkBubbleRight1", SMALL_RIGHT_FAR.x, SMALL_RIGHT_FAR.y);
    _big = addPart("thinkBubbleBig", 0, 0);
    _big->setSize(BIG_WIDTH, BIG_HEIGHT);
    _content = &emplaceChild<engine::Node>("ballonContent");
    _content->setAlpha(0.0f);
    _picture = &_content->emplaceChild<engine::Image>();
    _picture->setName("ballonPicture");
    _picture->setVisible(false);
}

engine::Image* ImageBallon::addPart(const char* picture, float x, float y) {
    auto& part = emplaceChild<engine::Image>();
    part.setName(picture);
    // A picture missing from the styles still gives a node, only without a region, so the part
    // pointers can be used without null checks.
    if (auto region = _ui.styles.picture(picture))
        part.setRegion(*region);
    part.setPosition(x, y);
    part.setAlpha(0.0f);
    return &part;
}

void ImageBallon::setImages(const std::vector<std::string>& names) {
    // The old change may have stopped halfway through a fade, so the alpha is put back to 1 once
    // it is dead.
    _change.kill();
    _picture->setAlpha(1.0f);
    showPicture(names.empty() ? std::string() : names.front(), 1.0f);
    if (names.size() < 2)
        return;
    // The delay counts from this call, not from show(). The first picture stays for 1.0 s, is gone
    // at 1.8 s, and the second is fully in at 2.6 s.
    auto& change = _ui.app.animator().timeline(
        {.delay = Seconds{CHANGE_DELAY_SECONDS}, .target = engine::tweenTarget(*this)});
    engine::tweenNode(change, *_picture, Seconds{CHANGE_FADE_SECONDS}).to(NodeProperty::Alpha, 0.0f);
    // The swap happens between the two fades, while the picture is transparent, so the change of
    // region and position is not seen.
    change.call([this, second = names[1]] { showPicture(second, 1.0f); });
    engine::tweenNode(change, *_picture, Seconds{CHANGE_FADE_SECONDS}, {}, Placement::afterPrevious())
        .to(NodeProperty::Alpha, 1.0f);
    _change = change.handle();
}

void ImageBallon::show(Direction direction) {
    resetParts();
    engine::Image* const* small = direction == Direction::Left ? _smallLeft : _smallRight;
    // The bubbles follow one another: 0.2 + 0.2 + 0.3 = 0.7 s. The content's fade is pulled back
    // by its own 0.1 s, so it runs from 0.6 to 0.7 s and ends together with the big bubble.
    auto& appearance = _ui.app.animator().timeline({.target = engine::tweenTarget(*this)});
    engine::tweenNode(appearance, *small[0], Seconds{SMALL_FADE_SECONDS}).to(NodeProperty::Alpha, 1.0f);
    engine::tweenNode(appearance, *small[1], Seconds{SMALL_FADE_SECONDS}).to(NodeProperty::Alpha, 1.0f);
    engine::tweenNode(appearance, *_big, Seconds{BIG_FADE_SECONDS}).to(NodeProperty::Alpha, 1.0f);
    engine::tweenNode(appearance, *_content, Seconds{PICTURE_FADE_SECONDS}, {},
                      Placement::overlap(Seconds{PICTURE_FADE_SECONDS}))
        .to(NodeProperty::Alpha, 1.0f);
    _appearance = appearance.handle();
}

void ImageBallon::hide() {
    _change.kill();
    resetParts();
}

void ImageBallon::setGoldImage() {
    // A change still waiting would otherwise replace the gold with its second picture.
    _change.kill();
    _picture->setAlpha(1.0f);
    showPicture(GOLD_PICTURE, GOLD_SCALE);
}

bool ImageBallon::isShowing() const {
    // The first small bubble of a side fades in before the second, and resetParts() clears them
    // together, so the second ones need no check.
    return _big->alpha() > 0.0f || _smallLeft[0]->alpha() > 0.0f || _smallRight[0]->alpha() > 0.0f;
}

void ImageBallon::showPicture(const std::string& name, float scale) {
    auto region = name.empty() ? std::nullopt : _ui.styles.picture(name);
    _pictureName = region ? name : std::string();
    _picture->setVisible(region.has_value());
    if (!region)
        return;
    _picture->setRegion(*region);
    _picture->setScale(scale);
    const engine::Vec2 size = _picture->size();
    // The size is taken before scaling, hence the factor. A 100 x 80 picture at scale 1.5 covers
    // 150 x 120 and stands at x = (280 - 150) / 2 = 65, y = 98 - 60 = 38.
    _picture->setPosition((BIG_WIDTH - size.x * scale) / 2, CONTENT_CENTRE_Y - size.y * scale / 2);
}

void ImageBallon::resetParts() {
    // Killed first, or the running timeline would raise the alphas again after the reset.
    _appearance.kill();
    for (auto* part : {_smallLeft[0], _smallLeft[1], _smallRight[0], _smallRight[1], _big})
        part->setAlpha(0.0f);
    _content->setAlpha(0.0f);
}

} // namespace app
