/*
 * Makes attachments on request and hands their ownership to the caller. The kinds that need no
 * picture are built from their name alone. Region and mesh attachments first go through find(),
 * which turns a path into a checked atlas region or an error, and they come back with that region
 * already set.
 */
#include "engine/skeleton/AttachmentLoader.h"

#include <string>

namespace engine::skeleton {

std::unique_ptr<BoundingBoxAttachment> AttachmentLoader::newBoundingBoxAttachment(const Skin&,
                                                                                  std::string_view name) {
    return std::make_unique<BoundingBoxAttachment>(std::string(name));
}

std::unique_ptr<PathAttachment> AttachmentLoader::newPathAttachment(const Skin&, std::string_view name) {
    return std::make_unique<PathAttachment>(std::string(name));
}

std::unique_ptr<PointAttachment> AttachmentLoader::newPointAttachment(const Skin&, std::string_view name) {
    return std::make_unique<PointAttachment>(std::string(name));
}

std::unique_ptr<ClippingAttachment> AttachmentLoader::newClippingAttachment(const Skin&,
                                                                            std::string_view name) {
    return std::make_unique<ClippingAttachment>(std::string(name));
}

AtlasAttachmentLoader::AtlasAttachmentLoader(RegionLookup lookup, YAxis yAxis)
    : _lookup(std::move(lookup))
    , _yAxis(yAxis) {}

Result<AtlasRegion> AtlasAttachmentLoader::find(std::string_view kind, std::string_view name,
                                                std::string_view path) const {
    // An empty look-up function counts as a path that was not found; calling it would throw
    // std::bad_function_call.
    std::optional<AtlasRegion> region = _lookup ? _lookup(path) : std::nullopt;
    const std::string subject = std::string(kind) + " attachment \"" + std::string(name) + "\"";
    if (!region)
        return Error{"no texture \"" + std::string(path) + "\" for " + subject};
    // A region without size or page would give infinite texture coordinates.
    if (region->width <= 0.0f || region->height <= 0.0f || region->pageWidth <= 0.0f ||
        region->pageHeight <= 0.0f)
        return Error{"texture \"" + std::string(path) + "\" for " + subject + " has no size"};
    return *region;
}

Result<std::unique_ptr<RegionAttachment>>
AtlasAttachmentLoader::newRegionAttachment(const Skin&, std::string_view name, std::string_view path) {
    // The region is settled before anything is built, so a failed look-up passes its error on and
    // no attachment without a picture gets out.
    Result<AtlasRegion> region = find("region", name, path);
    if (!region)
        return region.error();
    auto attachment = std::make_unique<RegionAttachment>(std::string(name));
    // This covers the texture side only. The caller still fills in the placement and size and then
    // calls updateQuad().
    attachment->setRegion(*region);
    return attachment;
}

Result<std::unique_ptr<MeshAttachment>>
AtlasAttachmentLoader::newMeshAttachment(const Skin&, std::string_view name, std::string_view path) {
    Result<AtlasRegion> region = find("mesh", name, path);
    if (!region)
        return region.error();
    auto attachment = std::make_unique<MeshAttachment>(std::string(name));
    // The page coordinates still have to be made with updateUvs(), once the caller has filled
    // regionUvs.
    attachment->setRegion(*region);
    return attachment;
}

} // namespace engine::skeleton
