// CustomAtlasAttachmentLoader: gives skeletons their pictures from the asset store, which holds
// the regions of every loaded atlas under their names, so one skeleton may draw on any atlas.
#pragma once

#include "engine/skeleton/AttachmentLoader.h"

namespace engine {
class AssetStore;
}

namespace app {

class CustomAtlasAttachmentLoader final : public engine::skeleton::AtlasAttachmentLoader {
public:
    // Figures built through this loader are drawn with y pointing down, as the display's is. The
    // store must outlive the loader, and its atlases the skeletons read through it.
    explicit CustomAtlasAttachmentLoader(const engine::AssetStore& assets);
};

} // namespace app
