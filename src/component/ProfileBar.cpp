#include "src/component/ProfileBar.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/CacheData.h"

namespace app {

namespace {

// The name sits on a soft dark pill right of the picture, readable over any sky.
constexpr float NAME_GAP = 10.0f;
constexpr float NAME_PADDING = 16.0f;
constexpr float NAME_HEIGHT = 44.0f;
constexpr float NAME_MAX_WIDTH = 240.0f;
constexpr engine::Color NAME_BACK{0.0f, 0.18f, 0.26f, 0.35f};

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

    _nameBack = &emplaceChild<engine::Quad>(0.0f, NAME_HEIGHT, NAME_BACK, "profileNameBack");
    _nameBack->setTouchable(false);
    _name = &emplaceChild<engine::Label>(_ui, CacheData::username.value_or(""));
    _name->setName("profileName");
    _name->setTouchable(false);
    refresh(CacheData::username.value_or(""));
}

void ProfileBar::show() {
    setVisible(true);
    takePicture(); // the stored picture decodes after start; it may have arrived since init
    slideTo(SHOWN_X);
}

void ProfileBar::hide() {
    slideTo(HIDDEN_X);
}

void ProfileBar::refresh(const std::string& name) {
    if (!isBuilt())
        return;
    takePicture();
    _name->setText(name, engine::Markup::Plain);
    _name->setWidth(std::nullopt);
    const float textWidth = std::min(_name->textWidth(), NAME_MAX_WIDTH);
    _name->setWidth(textWidth);
    _name->setShrinkToFit(true);
    const engine::Vec2 size = _button->size();
    const float x = size.x + NAME_GAP;
    _nameBack->setSize(name.empty() ? 0.0f : textWidth + 2 * NAME_PADDING, NAME_HEIGHT);
    _nameBack->setPosition(x - NAME_PADDING / 2, (size.y - NAME_HEIGHT) / 2);
    _name->setPosition(x - NAME_PADDING / 2 + NAME_PADDING, (size.y - _name->textHeight()) / 2);
}

void ProfileBar::slideTo(float x) {
    engine::killTweensOf(_ui.app.animator(), *this);
    engine::tweenNode(_ui.app.animator(), *this, engine::Seconds{SLIDE_SECONDS})
        .to(engine::NodeProperty::X, x);
}

void ProfileBar::takePicture() {
    if (!_picture || !CacheData::profileTexture || _picture->region().texture == CacheData::profileTexture)
        return;
    _picture->setTexture(CacheData::profileTexture);
    _picture->setSize(PICTURE_SIZE, PICTURE_SIZE);
}

} // namespace app
