// SkeletonNode: a skeletal figure in the display tree. It draws the skeleton's region and mesh
// attachments (slot colours, then the node's tint and alpha) and advances while on its clock.
// A figure that neither moved nor changed reuses last frame's vertices. Pictures come from
// straight-alpha atlas pages. Built only with the display framework; the rest of
// engine/skeleton does without it.
#pragma once

#include "engine/display/Node.h"
#include "engine/display/RenderContext.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonClock.h"
#include "engine/skeleton/SkeletonGeometry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct TextureRegion;
}

namespace engine::skeleton {

// The atlas region an attachment loader hands the reader for a display region. The page handle
// is the region's `const engine::Texture*`: keep the texture alive as long as the skeleton data.
[[nodiscard]] AtlasRegion atlasRegionOf(const TextureRegion& region);

class SkeletonNode final : public Node, private SkeletonClock::Client {
public:
    // Starts off the clock, in the setup pose.
    SkeletonNode(std::shared_ptr<const SkeletonData> data, SkeletonClock& clock, std::string name = {});
    ~SkeletonNode() override;

    // Changes made through these show at the next draw; a reference kept and changed later
    // shows once the figure advances or one of these is called again.
    [[nodiscard]] Skeleton& skeleton();
    [[nodiscard]] const Skeleton& skeleton() const { return *_skeleton; }
    [[nodiscard]] AnimationState& animationState();
    [[nodiscard]] const AnimationState& animationState() const { return _state; }

    void putOnClock();
    void takeOffClock();
    [[nodiscard]] bool isOnClock() const;

    // Plays the named animation from its start and puts the figure on the clock: `repeat` -1
    // loops for good, n > 0 plays it n times and 0 once; a counted play then holds still where it
    // ended and leaves the clock, so it costs nothing per frame. Fails for an unknown name,
    // leaving the figure as it was.
    [[nodiscard]] Status play(std::string_view name, int repeat);

    // The figure's drawn triangles, in this node's space (y down).
    [[nodiscard]] Rect contentBounds() const override;
    void draw(RenderContext& context) const override;
    [[nodiscard]] std::string describe() const override { return "SkeletonNode"; }

private:
    void advance(Seconds delta) override;
    const SkeletonGeometry& geometry() const;

    SkeletonClock& _clock;
    std::unique_ptr<Skeleton> _skeleton; // posed lazily from a const draw
    AnimationState _state;
    mutable SkeletonGeometry _geometry;
    mutable bool _dirty = true;
    // The geometry placed on the target as last drawn, and what it was placed with.
    mutable std::vector<DeviceVertex> _placed;
    mutable Affine _placedTransform;
    mutable Color _placedColor;
    mutable bool _placedStale = true;
};

} // namespace engine::skeleton
