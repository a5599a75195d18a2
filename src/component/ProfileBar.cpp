/*
 * Builds a button with a round picture inside it and a name label beside it, then slides the whole
 * node along X in and out of view. The bar has to be built with init() before refresh() has an
 * effect, and its first name and its picture come from static values in CacheData. The picture is
 * looked up again at build, show and refresh, so a texture stored later appears at the next of
 * those moments.
 */
#include "src/component/ProfileBar.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/CacheData.h"

#include <algorithm>
#include <cstdint>

namespace app {

namespace {

// The name stands right of the picture in deep blue, readable over every sky of the scenery.
constexpr float NAME_GAP = 12.0f;
constexpr float NAME_MAX_WIDTH = 240.0f;
constexpr float NAME_SIZE = 28.0f;
constexpr std::uint32_t NAME_COLOUR = 0x1B3A5C;

} // namespace

ProfileBar::ProfileBar(engine::UiContext& ui)
    : Node("profileBar")
    , _ui(ui) {}

void ProfileBar::init() {
    if (isBuilt())
        return;
    _button = &emplaceChild<engine::Button>(_ui);
    _button->setName("profileBarButton");
    _button->setSkins(BUTTON_SKIN);
    _button->onTriggered = [this] {
        dispatchEvent(TAB);
    };
    const engine::Vec2 size = _button->size();

    _picture = &_button->emplaceChild<engine::Image>();
    _picture->setName("profilePicture");
    _picture->setTouchable(false);
    _picture->setCircleMask(true);
    _picture->setPosition((size.x - PICTURE_SIZE) / 2, (size.y - PICTURE_SIZE) / 2);
    takePicture();

    _name = &emplaceChild<engine::Label>(_ui, CacheData::username.value_or(""), "dark-font-style");
    _name->setName("profileName");
    _name->setColor(engine::Color::fromRgb(NAME_COLOUR));
    _name->format().size = NAME_SIZE;
    _name->format().bold = true;
    _name->setTouchable(false);
    // The label already holds this text; the call is made for the measuring and placing in
    // refresh(), which needs both _button and _name to be set.
    refresh(CacheData::username.value_or(""));
}

void ProfileBar::show() {
    setVisible(true);
    takePicture(); // the stored picture decodes after start; it may have arrived since init
    slideTo(SHOWN_X);
}

void ProfileBar::hide() {
    // Only X changes here, so the bar keeps its visible flag while it stands off screen.
    slideTo(HIDDEN_X);
}

void ProfileBar::refresh(const std::string& name) {
    if (!isBuilt())
        return;
    takePicture();
    _name->setText(name, engine::Markup::Plain);
    // Dropping the width of the previous name lets textWidth() measure the new one freely. A name
    // 300 wide then gets a box of 240 and is shrunk into it, while one 100 wide gets a box of 100.
    _name->setWidth(std::nullopt);
    const float textWidth = std::min(_name->textWidth(), NAME_MAX_WIDTH);
    _name->setWidth(textWidth);
    _name->setShrinkToFit(true);
    _name->setPosition(_button->size().x + NAME_GAP, (_button->size().y - _name->textHeight()) / 2);
}

void ProfileBar::slideTo(float x) {
    // A slide still under way is stopped first, or two tweens would both write X when hide()
    // follows show() within 0.3 seconds.
    engine::killTweensOf(_ui.app.animator(), *this);
    engine::tweenNode(_ui.app.animator(), *this, engine::Seconds{SLIDE_SECONDS})
        .to(engine::NodeProperty::X, x);
}

void ProfileBar::takePicture() {
    if (!_picture || !CacheData::profileTexture || _picture->region().texture == CacheData::profileTexture)
        return;
    _picture->setTexture(CacheData::profileTexture);
    // Set again after each new texture, so the picture fills the same 82-unit square whatever the
    // texture measures.
    _picture->setSize(PICTURE_SIZE, PICTURE_SIZE);
}

} // namespace app
