/*
 * Shows a batch of notices as bars that slide in from the left, one after another, while the whole
 * strip fades in. Each call throws away the previous bars and restarts the hide timer. When the
 * timer runs out, the strip fades out and becomes invisible. Two animation handles carry this
 * state between calls.
 */
#include "src/component/ToastManager.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"

namespace app {

using engine::NodeProperty;
using engine::Seconds;

ToastManager::ToastManager(engine::UiContext& ui, float stageWidth)
    : Node("toastManager")
    , _ui(ui)
    , _width(stageWidth) {
    setTouchable(false);
    setVisible(false);
    _bars = &emplaceChild<engine::Node>("bars");
}

void ToastManager::showItem(const std::vector<ToastEntry>& data, double duration) {
    auto& animator = _ui.app.animator();
    _bars->removeAllChildren();
    for (std::size_t i = 0; i < data.size(); ++i)
        addBar(data[i], i);

    // The earlier fade and timer must go first, or an old timer could hide the new notices early.
    _fade.kill();
    _hide.kill();
    // A strip still on screen keeps its present alpha and fades up from there, which avoids a
    // flash to transparent.
    if (!isVisible()) {
        setAlpha(0);
        setVisible(true);
    }
    _fade =
        engine::tweenNode(animator, *this, Seconds{FADE_SECONDS}).to(NodeProperty::Alpha, 1).tween().handle();
    // The duration runs from this call, not from the last bar's arrival: the third bar starts
    // after 0.4 s and settles at 0.8 s.
    _hide = engine::delayedCall(animator, *this, Seconds{duration}, [this] {
                auto& out = engine::tweenNode(_ui.app.animator(), *this, Seconds{FADE_SECONDS})
                                .to(NodeProperty::Alpha, 0)
                                .tween();
                out.onComplete = [this] {
                    setVisible(false);
                };
                // The fade-out takes over the fade handle, so a call that arrives during it can
                // stop it before it hides the strip.
                _fade = out.handle();
            }).handle();
}

void ToastManager::addBar(const ToastEntry& entry, std::size_t index) {
    auto& bar = _bars->emplaceChild<engine::Node>("toastBar" + std::to_string(index));
    bar.setY(FIRST_BAR_Y + BAR_HEIGHT * static_cast<float>(index));
    if (auto picture = _ui.styles.picture("bgPage")) {
        auto& background =
            bar.emplaceChild<engine::NineSlice>(*picture, engine::Rect{30, 30, 4, 45}, "background");
        background.setSize(_width, BAR_HEIGHT);
    }
    if (auto icon = _ui.styles.picture(entry.icon)) {
        auto& image = bar.emplaceChild<engine::Image>(*icon, "icon");
        image.setSize(ICON_SIZE, ICON_SIZE);
        image.setPosition(ICON_X, (BAR_HEIGHT - ICON_SIZE) / 2);
    }
    auto& title = bar.emplaceChild<engine::Label>(_ui, entry.title, "dark-font-style");
    title.setName("title");
    // The text starts at 22 + 45 + 5 = 72 even when the icon is not found, so titles line up
    // across bars.
    float titleX = ICON_X + ICON_SIZE + ICON_GAP;
    title.setPosition(titleX, 0);
    title.setWidth(_width - titleX - ICON_X);
    title.setHeight(BAR_HEIGHT);

    bar.setX(-_width);
    engine::tweenNode(_ui.app.animator(), bar, Seconds{SLIDE_SECONDS},
                      {.delay = Seconds{STAGGER_SECONDS * static_cast<double>(index)}})
        .to(NodeProperty::X, 0);
}

} // namespace app
