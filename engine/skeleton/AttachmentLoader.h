// AttachmentLoader: how SkeletonReader gets its attachments, so that the pictures can come from
// wherever the application keeps them. AtlasAttachmentLoader finds them through a look-up by path.
#pragma once

#include "engine/core/Result.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace engine::skeleton {

class AttachmentLoader {
public:
    virtual ~AttachmentLoader() = default;

    // Region and mesh attachments come back with their region set (setRegion). An error fails the
    // whole read; the reader adds where in the skeleton the attachment was asked for.
    [[nodiscard]] virtual Result<std::unique_ptr<RegionAttachment>>
    newRegionAttachment(const Skin& skin, std::string_view name, std::string_view path) = 0;
    [[nodiscard]] virtual Result<std::unique_ptr<MeshAttachment>>
    newMeshAttachment(const Skin& skin, std::string_view name, std::string_view path) = 0;

    // The other kinds need no picture: they are made with their name only.
    [[nodiscard]] virtual std::unique_ptr<BoundingBoxAttachment>
    newBoundingBoxAttachment(const Skin& skin, std::string_view name);
    [[nodiscard]] virtual std::unique_ptr<PathAttachment> newPathAttachment(const Skin& skin,
                                                                            std::string_view name);
    [[nodiscard]] virtual std::unique_ptr<PointAttachment> newPointAttachment(const Skin& skin,
                                                                              std::string_view name);
    [[nodiscard]] virtual std::unique_ptr<ClippingAttachment> newClippingAttachment(const Skin& skin,
                                                                                    std::string_view name);

    // The y axis of everything built from skeletons this loader serves.
    [[nodiscard]] virtual YAxis yAxis() const { return YAxis::Up; }
};

class AtlasAttachmentLoader : public AttachmentLoader {
public:
    // Answers the region stored under exactly this path, or nothing.
    using RegionLookup = std::function<std::optional<AtlasRegion>(std::string_view path)>;

    AtlasAttachmentLoader(RegionLookup lookup, YAxis yAxis);

    [[nodiscard]] Result<std::unique_ptr<RegionAttachment>>
    newRegionAttachment(const Skin& skin, std::string_view name, std::string_view path) override;
    [[nodiscard]] Result<std::unique_ptr<MeshAttachment>>
    newMeshAttachment(const Skin& skin, std::string_view name, std::string_view path) override;
    [[nodiscard]] YAxis yAxis() const override { return _yAxis; }

private:
    [[nodiscard]] Result<AtlasRegion> find(std::string_view kind, std::string_view name,
                                           std::string_view path) const;

    RegionLookup _lookup;
    YAxis _yAxis;
};

} // namespace engine::skeleton
