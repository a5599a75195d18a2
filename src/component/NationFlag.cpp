/*
 * Shows the picture found for a nation code and hides itself when there is none. setCode() stores
 * the code and refresh() looks it up, so a flag set before the folder arrived appears once
 * refresh() is called again, for which the callback of require() is the place.
 */
#include "src/component/NationFlag.h"

#include "engine/assets/AssetStore.h"
#include "src/app/Services.h"
#include "src/utils/NationCode.h"

namespace app {

NationFlag::NationFlag(float width, float height)
    : Image()
    , _width(width)
    , _height(height) {
    setName("flag");
    setTouchable(false);
    setVisible(false);
}

void NationFlag::setCode(int code) {
    _code = code;
    refresh();
}

void NationFlag::refresh() {
    auto* assets = Services::assets();
    const std::string name = NationCode::flagName(_code);
    auto region = assets && !name.empty() ? assets->region(name) : std::nullopt;
    if (!region) {
        setVisible(false);
        return;
    }
    setRegion(*region);
    // The constructor's box decides the size, whatever the region's own dimensions.
    setSize(_width, _height);
    setVisible(true);
}

void NationFlag::require(const engine::Node& owner, std::function<void()> onLoaded) {
    auto* assets = Services::assets();
    // Without an asset store onLoaded is dropped and never runs.
    if (!assets)
        return;
    // A folder that fails to load leaves the items without flags.
    assets->requireFolder(
        FOLDER, owner.lifetime().guard([onLoaded = std::move(onLoaded)](const std::vector<std::string>&) {
            if (onLoaded)
                onLoaded();
        }));
}

void NationFlag::release() {
    if (auto* assets = Services::assets())
        assets->releaseFolder(FOLDER);
}

} // namespace app
