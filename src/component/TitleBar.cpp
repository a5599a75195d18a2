/*
 * Stacks the bar's picture, a title that shrinks to fit and the back button, and passes the
 * button's trigger on to the owner's callback.
 */
#include "src/component/TitleBar.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/AppSettings.h"

namespace app {

namespace {

// The title keeps clear of the back button on both sides.
constexpr float TITLE_MARGIN = 110.0f;

} // namespace

TitleBar::TitleBar(engine::UiContext& ui, const std::string& title)
    : Node("titleBar") {
    const auto width = static_cast<float>(AppSettings::width);
    if (auto picture = ui.styles.picture("titleBar")) {
        auto& background = emplaceChild<engine::Image>(*picture, "titleBarPicture");
        background.setSize(width, HEIGHT);
    }
    _title = &emplaceChild<engine::Label>(ui, title, "style-title-label");
    _title->setName("title");
    _title->setTouchable(false);
    _title->setShrinkToFit(true);
    // Equal margins keep the title centred on the bar: a width of 720 leaves 500, from x 110 to
    // 610.
    _title->setWidth(width - 2 * TITLE_MARGIN);
    _title->setHeight(HEIGHT);
    _title->setX(TITLE_MARGIN);

    _back = &emplaceChild<engine::Button>(ui, "style-name-back-button");
    _back->setName("btn_back");
    _back->setPosition(BACK_X, BACK_Y);
    // The callback is looked up at each trigger, so the owner may set or replace it after
    // construction; while empty, the button does nothing.
    _back->onTriggered = [this] {
        if (onBack)
            onBack();
    };
}

} // namespace app
