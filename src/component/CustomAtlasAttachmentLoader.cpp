/*
 * Supplies the base loader with a lookup that turns a path into a skeleton atlas region, giving
 * nothing when the store has no such region or holds an invalid one.
 */
#include "src/component/CustomAtlasAttachmentLoader.h"

#include "engine/assets/AssetStore.h"
#include "engine/skeleton/SkeletonNode.h"

namespace app {

CustomAtlasAttachmentLoader::CustomAtlasAttachmentLoader(const engine::AssetStore& assets)
    : AtlasAttachmentLoader(
          [&assets](std::string_view path) -> std::optional<engine::skeleton::AtlasRegion> {
              std::optional<engine::TextureRegion> region = assets.region(path);
              if (!region || !region->isValid())
                  return std::nullopt;
              return engine::skeleton::atlasRegionOf(*region);
          },
          engine::skeleton::YAxis::Down) {}

} // namespace app
