// The main menu with the first sign-in notice, its exit question, and the presentation kit over
// it: the scenery and its rise, both dialogs, toasts, the loading indicator and the spinner. On a
// tablet, the menu once its notice has gone.
#include "engine/testing/UiDriver.h"
#include "engine/ui/PopUpManager.h"
#include "src/app/AppSettings.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/BackGroundManager.h"
#include "src/component/LoadingContainer.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ToastManager.h"
#include "src/shell/tour/Tour.h"

namespace app {

namespace {

engine::Status sceneryAndDialogs(TourContext& tour) {
    auto& ui = tour.ui();
    auto& bg = *Services::bgManager();
    const auto height = static_cast<float>(AppSettings::height);
    bg.showBottomCloud(height - 330);
    bg.showMainBg(0, 280);
    ui.advance(2.5);
    if (auto s = tour.shot("mainView-background"); !s)
        return s;
    bg.showBottomBgForCommView();
    ui.advance(1.5);
    if (auto s = tour.shot("mainView-background-rise"); !s)
        return s;
    bg.hideBottomBgForCommView();
    ui.advance(1.5);

    const TextTable& texts = Services::SYS_TXT();
    PopUpDialog::show(*Services::ui(), texts["INFO"], texts["WARN_EXIT"]);
    ui.advance(0.6);
    if (auto s = tour.shot("mainView-dialog"); !s)
        return s;
    Services::popUps()->removeAllPopUps();
    PopUpDialog::show(*Services::ui(), texts["INFO"], texts["INFO_CONN"], PopUpDialog::ForConfirm::Yes);
    ui.advance(0.6);
    if (auto s = tour.shot("mainView-dialog-confirm"); !s)
        return s;
    Services::popUps()->removeAllPopUps();
    return {};
}

engine::Status noticesAndIndicators(TourContext& tour) {
    auto& ui = tour.ui();
    Services::toastManager()->showItem(
        {{"historyGold", "출석 보상 (50G)"}, {"historyGold", "10일 누적 출석 보상 (200G)"}});
    ui.advance(0.8);
    if (auto s = tour.shot("mainView-toast"); !s)
        return s;
    ui.advance(3.5);

    auto& loading = *Services::loadingInd();
    loading.setY(static_cast<float>(AppSettings::height) * 0.8f);
    loading.start();
    ui.advance(0.3);
    if (auto s = tour.shot("mainView-loading"); !s)
        return s;
    loading.stop();

    Services::toggleLoadingSpinner(true);
    ui.advance(0.3);
    auto spinner = tour.shot("mainView-spinner");
    Services::toggleLoadingSpinner(false);
    return spinner;
}

} // namespace

engine::Status mainMenuTour(TourContext& tour) {
    if (auto s = tour.shot(ViewID::MAIN_VIEW); !s)
        return s;
    // The back key's exit question.
    tour.back();
    if (auto s = tour.shot("mainView-exit"); !s)
        return s;
    Services::popUps()->removeAllPopUps();
    tour.ui().advance(1.5);
    if (auto s = sceneryAndDialogs(tour); !s)
        return s;
    return noticesAndIndicators(tour);
}

engine::Status mainMenuOnTabletTour(TourContext& tour) {
    // The first sign-in notice has gone by now.
    tour.ui().advance(2.7);
    if (auto s = tour.expectScreen(ViewID::MAIN_VIEW); !s)
        return s;
    return tour.shot(ViewID::MAIN_VIEW);
}

} // namespace app
