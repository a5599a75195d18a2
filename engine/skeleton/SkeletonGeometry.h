// SkeletonGeometry: the triangles that draw a posed skeleton, independent of any renderer:
// world positions, texture coordinates and colours, grouped into one batch per texture as far as
// the draw order allows (a slot joins an earlier batch of its texture when nothing drawn in
// between overlaps it).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/skeleton/Attachment.h"

#include <cstdint>
#include <vector>

namespace engine::skeleton {

class Skeleton;

struct SkeletonVertex {
    float x = 0.0f; // skeleton world space
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color color; // skeleton colour x slot colour x attachment colour
};

// A run of indices() drawn with one texture; indices count from the first of vertices().
struct SkeletonBatch {
    TextureHandle texture = nullptr;
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;
};

class SkeletonGeometry {
public:
    // Rebuilds from the skeleton's world transforms (call updateWorldTransform first). Buffers are
    // kept between calls, so a figure drawn every frame does not allocate.
    void build(const Skeleton& skeleton);

    [[nodiscard]] const std::vector<SkeletonVertex>& vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<int>& indices() const { return _indices; }
    [[nodiscard]] const std::vector<SkeletonBatch>& batches() const { return _batches; }
    // The box around every vertex; empty when nothing is drawn.
    [[nodiscard]] Rect bounds() const { return _bounds; }

private:
    // A batch while the slots are gathered: its triangles and the boxes of its slots, which
    // later slots of other textures may not cover if they are to be drawn before them.
    struct Gathering {
        TextureHandle texture = nullptr;
        std::vector<int> indices;
        std::vector<Rect> slotBoxes;
        Rect box;
    };

    [[nodiscard]] Gathering& batchFor(TextureHandle texture, const Rect& slotBox);
    void addSlot(TextureHandle texture, std::size_t firstVertex, const auto& triangles);

    std::vector<SkeletonVertex> _vertices;
    std::vector<int> _indices;
    std::vector<SkeletonBatch> _batches;
    std::vector<Gathering> _gathering; // kept between builds with their buffers
    std::size_t _gatheringCount = 0;
    Rect _bounds;
};

} // namespace engine::skeleton
