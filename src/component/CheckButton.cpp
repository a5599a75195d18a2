/*
 * Moves a confirm button between a place below the screen and one above its bottom edge. Whether
 * it takes taps changes together with the direction of the slide.
 */
#include "src/component/CheckButton.h"

#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/UiContext.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"

namespace app {

CheckButton::CheckButton(engine::UiContext& ui, float screenWidth, float screenHeight)
    : Button(ui, Services::SYS_TXT()["BTN_CONFIRM"], "")
    , _ui(ui)
    , _screenHeight(screenHeight) {
    setName("checkButton");
    setSkins("prt_btn_check");
    setPosition((screenWidth - size().x) / 2, screenHeight);
    setTouchable(false);
}

void CheckButton::slide(bool up) {
    _up = up;
    // Takes effect at once, not when the slide ends, so a button on its way down no longer accepts
    // a tap.
    setTouchable(up);
    const float y = up ? _screenHeight - size().y - BOTTOM_GAP : _screenHeight;
    // Stops a slide still running, so that two animations do not drive y towards different ends.
    _slide.kill();
    _slide = engine::tweenNode(_ui.app.animator(), *this, engine::Seconds{SLIDE_SECONDS},
                               {.ease = up ? engine::Ease::CubicOut : engine::Ease::CubicIn})
                 .to(engine::NodeProperty::Y, y)
                 .tween()
                 .handle();
}

void CheckButton::retire() {
    _slide.kill();
    _up = false;
    setTouchable(false);
    setVisible(false);
}

} // namespace app
