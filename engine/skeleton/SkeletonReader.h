// SkeletonReader: builds SkeletonData from our JSON skeleton format (docs/skeleton-format.md),
// taking every attachment from the AttachmentLoader it was given.
#pragma once

#include "engine/core/Result.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine::skeleton {

class AttachmentLoader;

class SkeletonReader {
public:
    explicit SkeletonReader(AttachmentLoader& loader)
        : _loader(loader) {}

    // `name` names the skeleton in error messages and becomes SkeletonData::name.
    [[nodiscard]] Result<std::shared_ptr<const SkeletonData>> read(const nlohmann::json& json,
                                                                   std::string_view name) const;
    [[nodiscard]] Result<std::shared_ptr<const SkeletonData>> readText(std::string_view text,
                                                                       std::string_view name) const;

    [[nodiscard]] AttachmentLoader& loader() const { return _loader; }

private:
    AttachmentLoader& _loader;
};

} // namespace engine::skeleton
