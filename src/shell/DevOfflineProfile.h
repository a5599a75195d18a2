// DevOfflineProfile: a development path of the desktop shell, not of the application. It gives a
// learner without a stored sign-in an offline profile (name, avatar, profile picture) so the main
// menu and the screens behind it can be reached without signing in; the tour uses it too.
#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Application;
class Node;
class Renderer;
} // namespace engine

namespace app {

class AvatarContainer;

namespace dev {

// The avatar of the development profile: a woman in the national dress, chest ornament none.
inline const std::vector<int>& offlineAvatarCode() {
    static const std::vector<int> code{1, 2, 0, 3, 1, 4, 0, 2, -1, -1, -1, -1, -1};
    return code;
}

// Writes an offline sign-in with `name` and the development avatar into the open save record,
// unless the record already holds a sign-in. True when it wrote one.
[[nodiscard]] engine::Result<bool> storeOfflineProfile(const std::string& name);

// Once the start-up folders have loaded: draws the built avatar's head and shoulders into the
// 142 x 142 profile picture, stores its PNG and makes it the run's picture, as sign-up does.
// Does nothing while the record holds a picture already.
[[nodiscard]] engine::Status storeProfilePicture(engine::Renderer& renderer, AvatarContainer& avatar);

// The interactive run, before the application is made: opens the save record in `saveFolder` and
// stores the offline profile unless the record holds a sign-in.
[[nodiscard]] engine::Status openWithOfflineProfile(const std::filesystem::path& saveFolder,
                                                    const std::string& name);
// After the application is made: once its start-up folders have loaded, stores the profile
// picture. Stops when `app` has gone.
void storeProfilePictureOnceLoaded(engine::Application& application, const engine::Node& app);

} // namespace dev
} // namespace app
