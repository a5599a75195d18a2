/*
 * Drives a booted TourApp to the main menu and saves what it shows. The steps build on each other:
 * the assets must be in before the avatar can be drawn, and the profile picture is stored before
 * the clock runs on to the menu. The active screen is checked before the shot, so a run stuck
 * elsewhere gives an error instead of a wrong picture.
 */
#include "src/shell/MainMenuShot.h"

#include "engine/testing/UiDriver.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/shell/DevOfflineProfile.h"
#include "src/shell/TourApp.h"

namespace app {

namespace {

// The intro's second, the fade, the avatar's entrance, the landscape and the first notice.
constexpr double MENU_SETTLED_SECONDS = 5.0;

} // namespace

engine::Status writeMainMenuShot(const std::string& path, const engine::DeviceProfile& device,
                                 const std::filesystem::path& installFolder) {
    auto tour = TourApp::boot(device, installFolder);
    if (!tour)
        return tour.error();
    auto& ui = (*tour)->ui();
    OV_Grammar_M* entry = &(*tour)->entry();
    // A lambda, so that each early return still passes through the teardown below.
    auto status = [&]() -> engine::Status {
        if (auto loaded = ui.pumpUntil([&] { return entry->root().hasLoadedAssets(); }); !loaded)
            return loaded;
        if (auto picture = dev::storeProfilePicture(ui.app().renderer(), *Services::avatar()); !picture)
            return picture;
        ui.advance(MENU_SETTLED_SECONDS);
        if (Root::viewControl()->activeScreenId() != ViewID::MAIN_VIEW)
            return engine::Error{"the main menu did not open"};
        return ui.screenshot(path);
    }();
    tour->reset();
    return status;
}

} // namespace app
