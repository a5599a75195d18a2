// The skeleton reader on arbitrary JSON, and what the runtime does with whatever it accepts:
// pose every skin and animation, so indices and timelines the reader let through are exercised.
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonReader.h"

#include <cstdlib>

namespace {

// Every path names a picture of 32 x 32 on a 64 x 64 page, as a real atlas would answer.
class AnyRegionLoader final : public engine::skeleton::AtlasAttachmentLoader {
public:
    AnyRegionLoader()
        : AtlasAttachmentLoader(
              [](std::string_view path) -> std::optional<engine::skeleton::AtlasRegion> {
                  if (path.empty())
                      return std::nullopt;
                  engine::skeleton::AtlasRegion region;
                  region.pageWidth = 64;
                  region.pageHeight = 64;
                  region.width = 32;
                  region.height = 32;
                  region.frame = engine::skeleton::AtlasRegion::Frame{0, 0, 32, 32};
                  return region;
              },
              engine::skeleton::YAxis::Down) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AnyRegionLoader loader;
    const engine::skeleton::SkeletonReader reader(loader);
    const auto read = reader.readText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!read) {
        if (read.error().message.empty())
            std::abort();
        return 0;
    }
    const std::shared_ptr<const engine::skeleton::SkeletonData>& skeletonData = *read;
    engine::skeleton::Skeleton skeleton(skeletonData);
    engine::skeleton::AnimationState state(skeletonData);
    for (const auto& skin : skeletonData->skins) {
        (void)skeleton.setSkin(skin->name());
        skeleton.setToSetupPose();
        skeleton.updateWorldTransform();
    }
    for (const auto& animation : skeletonData->animations) {
        for (const double time : {-1.0, 0.0, 0.25, 1.0, 1e9})
            (void)state.applyOnce(skeleton, animation->name(), engine::Seconds{time});
        skeleton.updateWorldTransform();
        if (state.setAnimation(animation->name(), engine::skeleton::Loop::Yes)) {
            state.update(engine::Seconds{0.4});
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
    return 0;
}
