/*
 * Turns a posed skeleton into one shared vertex list and an index list cut into runs by texture.
 * build walks the slots in order, appends each visible slot's vertices, and hands them to addSlot,
 * which measures their box and files the triangles under the gathering batchFor picks. Gatherings
 * are flattened last, in the order they were opened, and that order is the draw order. Vertices
 * must be in place before addSlot runs, because the box is measured from them.
 */
#include "engine/skeleton/SkeletonGeometry.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

namespace engine::skeleton {

namespace {

// Two triangles that share the diagonal from corner 0 to corner 2, so a region needs four vertices
// instead of six.
constexpr int QUAD_INDICES[6] = {0, 1, 2, 2, 3, 0};

// Boxes that only touch count as overlapping: rounding may make a touching edge share pixels.
constexpr float TOUCHING = 0.01f;

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.right() + TOUCHING && b.x < a.right() + TOUCHING && a.y < b.bottom() + TOUCHING &&
           b.y < a.bottom() + TOUCHING;
}

} // namespace

// The latest batch of the texture that no later batch's slots cover, else a new batch.
SkeletonGeometry::Gathering& SkeletonGeometry::batchFor(TextureHandle texture, const Rect& slotBox) {
    // Walks back from the newest batch. With textures A, B, A the third slot joins the first batch
    // if it touches no box in B; otherwise the search stops and it opens a third batch, so it
    // still draws over B.
    for (std::size_t i = _gatheringCount; i-- > 0;) {
        Gathering& batch = _gathering[i];
        if (batch.texture == texture)
            return batch;
        // The united box is a cheap first test. It can span gaps between slots, so a hit still has
        // to be checked against the single boxes.
        if (!overlaps(batch.box, slotBox))
            continue;
        if (std::any_of(batch.slotBoxes.begin(), batch.slotBoxes.end(),
                        [&](const Rect& box) { return overlaps(box, slotBox); }))
            break;
    }
    if (_gatheringCount == _gathering.size())
        _gathering.emplace_back();
    // An entry left from an earlier build is reused, and clearing its vectors keeps their
    // capacity.
    Gathering& batch = _gathering[_gatheringCount++];
    batch.texture = texture;
    batch.indices.clear();
    batch.slotBoxes.clear();
    batch.box = {};
    return batch;
}

// The slot's vertices, from `firstVertex` to the end, are in place; `triangles` index them.
void SkeletonGeometry::addSlot(TextureHandle texture, std::size_t firstVertex, const auto& triangles) {
    // The limits start inside out, so the first vertex sets all four sides.
    float left = std::numeric_limits<float>::max();
    float top = left;
    float right = std::numeric_limits<float>::lowest();
    float bottom = right;
    for (std::size_t i = firstVertex; i < _vertices.size(); ++i) {
        left = std::min(left, _vertices[i].x);
        right = std::max(right, _vertices[i].x);
        top = std::min(top, _vertices[i].y);
        bottom = std::max(bottom, _vertices[i].y);
    }
    const Rect box{left, top, right - left, bottom - top};
    Gathering& batch = batchFor(texture, box);
    for (auto index : triangles)
        batch.indices.push_back(static_cast<int>(firstVertex) + static_cast<int>(index));
    batch.slotBoxes.push_back(box);
    // The first box replaces the reset one, which would otherwise become part of the union.
    batch.box = batch.slotBoxes.size() == 1 ? box : batch.box.united(box);
    _bounds = _bounds.isEmpty() ? box : _bounds.united(box);
}

void SkeletonGeometry::build(const Skeleton& skeleton) {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    // Only the count is reset; the entries stay so that batchFor can reuse their buffers.
    _gatheringCount = 0;
    _bounds = {};
    const Color skeletonColor = skeleton.color();
    for (const Slot& slot : skeleton.slots()) {
        const Attachment* attachment = slot.attachment();
        // Slots are hidden by a transparent colour; they cost nothing to skip.
        const Color slotColor = skeletonColor * slot.color;
        if (!attachment || slotColor.a <= 0.0f)
            continue;
        const Bone& bone = slot.bone();
        const std::size_t first = _vertices.size();
        if (attachment->kind() == AttachmentKind::Region) {
            const auto& region = static_cast<const RegionAttachment&>(*attachment);
            const Color color = slotColor * region.color;
            if (color.a <= 0.0f)
                continue;
            for (std::size_t i = 0; i < 4; ++i) {
                const Vec2 p = bone.localToWorld(region.corners()[i]);
                _vertices.push_back({p.x, p.y, region.uvs()[i].x, region.uvs()[i].y, color});
            }
            addSlot(region.texture(), first, QUAD_INDICES);
        } else if (attachment->kind() == AttachmentKind::Mesh) {
            const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
            const Color color = slotColor * mesh.color;
            if (color.a <= 0.0f || mesh.vertices.empty())
                continue;
            for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
                const Vec2 p = bone.localToWorld(mesh.vertices[i]);
                _vertices.push_back({p.x, p.y, mesh.uvs()[i].x, mesh.uvs()[i].y, color});
            }
            addSlot(mesh.texture(), first, mesh.triangles);
        }
    }
    for (std::size_t i = 0; i < _gatheringCount; ++i) {
        const Gathering& batch = _gathering[i];
        // The run's start is read before its indices are appended: after a first batch of 6
        // indices, the second starts at 6. The indices already count from the first vertex and
        // need no shift.
        _batches.push_back({batch.texture, _indices.size(), batch.indices.size()});
        _indices.insert(_indices.end(), batch.indices.begin(), batch.indices.end());
    }
}

} // namespace engine::skeleton
