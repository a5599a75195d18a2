#include "src/view/IntroView.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/ViewID.h"
#include "src/component/EmbedAssets.h"

namespace app {

namespace {

void centreAt(engine::Image& image, float y) {
    image.centrePivot();
    image.setPosition(static_cast<float>(AppSettings::width) / 2, y);
}

} // namespace

IntroView::IntroView(engine::UiContext& ui)
    : Screen(ViewID::INTRO_VIEW)
    , _ui(ui) {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    if (auto backdrop = EmbedAssets::getTexture(EmbedAssets::BACKGROUND)) {
        auto& image = emplaceChild<engine::Image>(backdrop, "backdrop");
        image.setSize(width, height);
    }
    if (auto bottom = EmbedAssets::getTexture(EmbedAssets::INTRO_BOTTOM)) {
        auto& image = emplaceChild<engine::Image>(bottom, "introBottom");
        float scale = width / image.size().x;
        image.setSize(width, image.size().y * scale);
        image.setPosition(0, height - image.size().y);
    }
    if (auto logo = EmbedAssets::getTexture(EmbedAssets::LOGO)) {
        _logo = &emplaceChild<engine::Image>(logo, "logo");
        centreAt(*_logo, height * LOGO_HEIGHT_RATIO);
    }
    setBackHandler([this] {
        if (_ui.popUps && _ui.popUps->isAnyOpen())
            _ui.popUps->removeAllPopUps();
    });
    if (CacheData::completedCustomizeAvt)
        showTitle();
}

void IntroView::showTitle() {
    if (_title)
        return;
    if (_logo)
        _logo->setVisible(false);
    auto picture = _ui.styles.picture("titleName");
    _title = picture ? &emplaceChild<engine::Image>(*picture, "titleName") : &emplaceChild<engine::Image>();
    _title->setName("titleName");
    centreAt(*_title, static_cast<float>(AppSettings::height) * LOGO_HEIGHT_RATIO);
    if (CacheData::isLogged) {
        engine::delayedCall(_ui.app.animator(), *this, engine::Seconds{MAIN_MENU_DELAY_SECONDS},
                            [this] { dispatchEvent(ViewEvent::COMPLETE); });
        return;
    }
    // The sign-in panel opens here once it exists; until then the title stays.
    _panelStep = CacheData::completedCustomizeAvt ? PanelStep::Profile : PanelStep::Language;
}

} // namespace app
