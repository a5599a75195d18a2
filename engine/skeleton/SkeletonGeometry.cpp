#include "engine/skeleton/SkeletonGeometry.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

namespace engine::skeleton {

namespace {

constexpr int QUAD_INDICES[6] = {0, 1, 2, 2, 3, 0};

} // namespace

void SkeletonGeometry::beginSlot(TextureHandle texture) {
    if (_batches.empty() || _batches.back().texture != texture)
        _batches.push_back({texture, _vertices.size(), 0, _indices.size(), 0});
}

void SkeletonGeometry::build(const Skeleton& skeleton) {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    const Color skeletonColor = skeleton.color();
    for (const Slot& slot : skeleton.slots()) {
        const Attachment* attachment = slot.attachment();
        // Slots are hidden by a transparent colour; they cost nothing to skip.
        const Color slotColor = skeletonColor * slot.color;
        if (!attachment || slotColor.a <= 0.0f)
            continue;
        const Bone& bone = slot.bone();
        if (attachment->kind() == AttachmentKind::Region) {
            const auto& region = static_cast<const RegionAttachment&>(*attachment);
            const Color color = slotColor * region.color;
            if (color.a <= 0.0f)
                continue;
            beginSlot(region.texture());
            const int base = static_cast<int>(_vertices.size() - _batches.back().firstVertex);
            for (std::size_t i = 0; i < 4; ++i) {
                const Vec2 p = bone.localToWorld(region.corners()[i]);
                _vertices.push_back({p.x, p.y, region.uvs()[i].x, region.uvs()[i].y, color});
            }
            for (int index : QUAD_INDICES)
                _indices.push_back(base + index);
        } else if (attachment->kind() == AttachmentKind::Mesh) {
            const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
            const Color color = slotColor * mesh.color;
            if (color.a <= 0.0f)
                continue;
            beginSlot(mesh.texture());
            const int base = static_cast<int>(_vertices.size() - _batches.back().firstVertex);
            for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
                const Vec2 p = bone.localToWorld(mesh.vertices[i]);
                _vertices.push_back({p.x, p.y, mesh.uvs()[i].x, mesh.uvs()[i].y, color});
            }
            for (std::uint16_t index : mesh.triangles)
                _indices.push_back(base + index);
        } else {
            continue;
        }
        SkeletonBatch& batch = _batches.back();
        batch.vertexCount = _vertices.size() - batch.firstVertex;
        batch.indexCount = _indices.size() - batch.firstIndex;
    }

    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    float left = std::numeric_limits<float>::max();
    float top = left;
    float right = std::numeric_limits<float>::lowest();
    float bottom = right;
    for (const SkeletonVertex& v : _vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    _bounds = {left, top, right - left, bottom - top};
}

} // namespace engine::skeleton
