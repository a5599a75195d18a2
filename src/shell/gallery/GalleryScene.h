// GalleryScene: every control of the kit on a few screens of the navigator, skinned with
// pictures drawn at run time, for looking at by hand (--gallery) and in the screenshot tour.
#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/Result.h"
#include "engine/display/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
}

namespace app {

[[nodiscard]] std::unique_ptr<engine::Node> makeGalleryScene(engine::Application& application);

// Boots the gallery headless, walks its screens (opening the picker and a dialog, scrolling,
// typing) and writes one PNG per step into `dir`; returns the paths written.
[[nodiscard]] engine::Result<std::vector<std::string>> writeGalleryShots(const std::string& dir,
                                                                         const engine::DeviceProfile& device);

} // namespace app
