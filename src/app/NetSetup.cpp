/*
 * Gathers the platform's service handles, the saved id and the settings' client ids into one setup
 * value, and adds two callbacks that reach the save data and the spinner later, when they are
 * called.
 */
#include "src/app/NetSetup.h"

#include "src/app/AppSettings.h"
#include "src/app/LocalSaveData.h"

namespace app {

NetManager::Setup makeNetSetup(const Services::Platform& platform) {
    NetManager::Setup setup;
    setup.http = platform.http;
    setup.facebook = platform.facebook;
    setup.google = platform.google;
    setup.device = platform.device;
    setup.calendar = platform.calendar;
    setup.uniqId = LocalSaveData::isOpen() ? LocalSaveData::uniqId() : std::nullopt;
    setup.googleClientIdIos = AppSettings::clientID_iOS();
    setup.googleClientIdAndroid = AppSettings::clientID_Android();
    // Unlike the id above, the picture is read at each call, so a later change is seen.
    setup.profilePicture = [] {
        if (!LocalSaveData::isOpen())
            return std::vector<std::uint8_t>{};
        return LocalSaveData::picProfile().value_or(std::vector<std::uint8_t>{});
    };
    // A failed exchange frees the stage whoever showed the spinner.
    setup.onTransportFailure = [] {
        Services::toggleLoadingSpinner(false);
    };
    return setup;
}

} // namespace app
