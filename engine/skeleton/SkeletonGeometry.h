// SkeletonGeometry: the triangles that draw a posed skeleton, independent of any renderer:
// world positions, texture coordinates and colours, in draw order, one batch per run of slots
// that share a texture.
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

// Indices of a batch count from its first vertex.
struct SkeletonBatch {
    TextureHandle texture = nullptr;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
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
    void beginSlot(TextureHandle texture);

    std::vector<SkeletonVertex> _vertices;
    std::vector<int> _indices;
    std::vector<SkeletonBatch> _batches;
    Rect _bounds;
};

} // namespace engine::skeleton
