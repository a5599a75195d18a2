/*
 * Builds the start screen from embedded pictures and leaves it through events. showTitle() picks
 * the route from CacheData: a stored sign-in gets the title picture and a delayed COMPLETE,
 * otherwise openPanel() puts up the sign-in panel. Its success event runs signedIn(), which goes
 * to finish() directly or by way of the level-test offer. The CacheData flags are read at the
 * moment of each step, so they have to be set before it.
 */
#include "src/view/IntroView.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/ViewID.h"
#include "src/component/EmbedAssets.h"
#include "src/component/LevelTestContainer.h"
#include "src/component/PopUpDialog.h"
#include "src/component/SignInContainer.h"

namespace app {

namespace {

// The pivot goes to the picture's middle first, so that the position names its centre and not its
// corner.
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
        // Fills the width and keeps the proportions: on a 640 wide screen a 320 x 100 picture gets
        // scale 2 and becomes 640 x 200. The line that sets it on the bottom edge reads the new
        // height, so it has to come after the resize.
        float scale = width / image.size().x;
        image.setSize(width, image.size().y * scale);
        image.setPosition(0, height - image.size().y);
    }
    if (auto logo = EmbedAssets::getTexture(EmbedAssets::LOGO)) {
        _logo = &emplaceChild<engine::Image>(logo, "logo");
        centreAt(*_logo, height * LOGO_HEIGHT_RATIO);
    }
    setBackHandler([this] { back(); });
    // Back from avatar creation: the panel opens again at the profile step.
    if (CacheData::completedCustomizeAvt)
        showTitle();
}

void IntroView::showTitle() {
    // Once the title or the panel is up, a further call changes nothing; this includes a call
    // after the constructor has already opened the panel.
    if (_title || _panel)
        return;
    if (_logo)
        _logo->setVisible(false);
    if (!CacheData::isLogged) {
        openPanel();
        return;
    }
    auto picture = _ui.styles.picture("titleName");
    // Without the picture an empty image still stands in, so isShowingTitle() is true and the
    // guard above holds.
    _title = picture ? &emplaceChild<engine::Image>(*picture, "titleName") : &emplaceChild<engine::Image>();
    _title->setName("titleName");
    centreAt(*_title, static_cast<float>(AppSettings::height) * LOGO_HEIGHT_RATIO);
    engine::delayedCall(_ui.app.animator(), *this, engine::Seconds{MAIN_MENU_DELAY_SECONDS},
                        [this] { dispatchEvent(ViewEvent::COMPLETE); });
}

void IntroView::openPanel() {
    _panel = &emplaceChild<SignInContainer>(_ui);
    // Set before the first step is shown, so a resize caused by that step already centres the
    // panel.
    _panel->onResized = [this] {
        placePanel();
    };
    _panel->addEventListener(SignInContainer::ON_TRIGGERD_AVT,
                             [this](engine::Event&) { dispatchEvent(ViewEvent::SHOW_CUSTOMIZE_VIEW); });
    _panel->addEventListener(SignInContainer::SUCCESS_SIGNIN, [this](engine::Event&) { signedIn(); });
    if (CacheData::completedCustomizeAvt)
        _panel->showSetProfile();
    else
        _panel->showSelectLanguage();
}

void IntroView::placePanel() {
    const engine::Rect box = _panel->contentBounds();
    _panel->setPosition((static_cast<float>(AppSettings::width) - box.width) / 2,
                        (static_cast<float>(AppSettings::height) - box.height) / 2);
}

void IntroView::signedIn() {
    if (CacheData::registeredUser) {
        finish();
        return;
    }
    offerLevelTest();
}

void IntroView::offerLevelTest() {
    _offer = PopUpDialog::show(_ui, OFFER_TITLE, OFFER_TEXT);
    // With no dialog there is nobody to answer, so the learner goes on as if the offer had been
    // declined.
    if (!_offer) {
        finish();
        return;
    }
    _offer->setLabelConfirmButton(OFFER_START);
    _offer->setLabelCancelButton(OFFER_IGNORE);
    _offer->setConfirmCallback(lifetime().guard([this] {
        _offer = nullptr;
        // With the handler in place, the back key would close the test through removeAllPopUps()
        // without reaching finish().
        clearBackHandler();
        startLevelTest();
    }));
    _offer->setCancelCallback(lifetime().guard([this] {
        _offer = nullptr;
        finish();
    }));
}

void IntroView::startLevelTest() {
    if (!_ui.popUps)
        return;
    auto& test = _ui.popUps->emplacePopUp<LevelTestContainer>({});
    test.setCallbackComplete(lifetime().guard([this] {
        _ui.popUps->removeAllPopUps();
        finish();
    }));
    // A retry drops the used test and comes back through this method, which gives the new one both
    // callbacks again.
    test.setCallbackRetry(lifetime().guard([this, &test] {
        _ui.popUps->removePopUp(test);
        startLevelTest();
    }));
}

void IntroView::finish() {
    // Several paths end here; the flag keeps COMPLETE to one dispatch.
    if (_finished)
        return;
    _finished = true;
    clearBackHandler();
    dispatchEvent(ViewEvent::COMPLETE);
}

void IntroView::back() {
    // The offer is a question: the key answers it as its cancel button does.
    if (_offer) {
        if (auto* cancel = _offer->cancelButton(); cancel && cancel->onTriggered)
            cancel->onTriggered();
        return;
    }
    // Comes after the offer's branch because closing the pop-ups here does not call finish().
    if (_ui.popUps && _ui.popUps->isAnyOpen()) {
        _ui.popUps->removeAllPopUps();
        return;
    }
    if (_panel)
        _panel->onTriggeredClose();
}

} // namespace app
