/*
 * Connects a skeleton and its animation state to the display tree. The clock calls advance, which
 * moves the state on, applies it to the skeleton and marks the figure dirty; world transforms and
 * triangles are rebuilt only when geometry is next asked for, by draw or contentBounds. A second
 * cache holds the vertices already transformed and tinted for the target, and it goes stale when
 * the geometry, the transform or the tint changes.
 */
#include "engine/skeleton/SkeletonNode.h"

#include "engine/display/Texture.h"

#include <algorithm>
#include <span>

namespace engine::skeleton {

AtlasRegion atlasRegionOf(const TextureRegion& region) {
    AtlasRegion out;
    if (region.texture) {
        out.page = region.texture.get();
        out.pageWidth = static_cast<float>(region.texture->pixelWidth());
        out.pageHeight = static_cast<float>(region.texture->pixelHeight());
    }
    out.x = region.source.x;
    out.y = region.source.y;
    out.width = region.source.width;
    out.height = region.source.height;
    out.rotated = region.rotated;
    // A frame without a positive width and height is not passed on, and out.frame keeps its
    // default.
    if (region.frame.width > 0.0f && region.frame.height > 0.0f)
        out.frame =
            AtlasRegion::Frame{region.frame.x, region.frame.y, region.frame.width, region.frame.height};
    return out;
}

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data, SkeletonClock& clock, std::string name)
    : Node(std::move(name))
    , _clock(clock)
    , _skeleton(std::make_unique<Skeleton>(data))
    , _state(data) {}

// The clock refers to this node, so it has to be taken off before its members go.
SkeletonNode::~SkeletonNode() {
    _clock.remove(*this);
}

Skeleton& SkeletonNode::skeleton() {
    // Set before the caller has changed anything, since the change comes through the returned
    // reference.
    _dirty = true;
    invalidateBounds();
    return *_skeleton;
}

AnimationState& SkeletonNode::animationState() {
    _dirty = true;
    invalidateBounds();
    return _state;
}

void SkeletonNode::putOnClock() {
    _clock.add(*this);
}

void SkeletonNode::takeOffClock() {
    _clock.remove(*this);
}

bool SkeletonNode::isOnClock() const {
    return _clock.contains(*this);
}

Status SkeletonNode::play(std::string_view name, int repeat) {
    if (!_skeleton->data().findAnimation(name))
        return Error{"no animation \"" + std::string(name) + "\" in " + _skeleton->data().name};
    takeOffClock();
    _state.onComplete = nullptr;
    if (auto started = _state.setAnimation(name, repeat == 0 ? Loop::No : Loop::Yes); !started)
        return started;
    if (repeat >= 0) {
        // Counts finished plays. With repeat 3 the calls for plays 1 and 2 return early and the
        // third ends the run; repeat 0 is raised to 1 and ends after the first. With a negative
        // repeat no listener is set, so the loop goes on.
        _state.onComplete = [this, repeat](const Animation&, int plays) {
            if (plays < std::max(repeat, 1))
                return;
            _state.onComplete = nullptr;
            _state.holdLastFrame();
            takeOffClock();
        };
    }
    _dirty = true;
    invalidateBounds();
    putOnClock();
    return {};
}

void SkeletonNode::advance(Seconds delta) {
    // A completion listener may take this figure off the clock, start another animation or
    // destroy the node; the pose is applied only if the node survives.
    const WeakLifetime alive = lifetime().weak();
    _state.update(delta);
    if (!alive.isAlive())
        return;
    // Applied even if the listener has just taken the figure off the clock, so the pose it ended
    // in is the one drawn.
    _state.apply(*_skeleton);
    _dirty = true;
    invalidateBounds();
}

const SkeletonGeometry& SkeletonNode::geometry() const {
    if (_dirty) {
        _skeleton->updateWorldTransform();
        _geometry.build(*_skeleton);
        _dirty = false;
        // New geometry makes the placed vertices outdated even if transform and tint are the same.
        _placedStale = true;
    }
    return _geometry;
}

Rect SkeletonNode::contentBounds() const {
    return geometry().bounds();
}

void SkeletonNode::draw(RenderContext& context) const {
    const SkeletonGeometry& g = geometry();
    const Affine& transform = context.transform();
    const Color tint = context.color(); // the node's tint and alpha; vertices carry the slot colours
    if (tint.a <= 0.0f || g.vertices().empty())
        return;
    if (_placedStale || transform != _placedTransform || tint != _placedColor) {
        // Sized to the vertex list one to one, so the geometry's indices are valid for the placed
        // vertices too.
        _placed.resize(g.vertices().size());
        for (std::size_t i = 0; i < _placed.size(); ++i) {
            const SkeletonVertex& v = g.vertices()[i];
            const Vec2 p = transform.apply({v.x, v.y});
            const Color c = v.color * tint;
            _placed[i] = {p.x, p.y, colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a), v.u, v.v};
        }
        _placedTransform = transform;
        _placedColor = tint;
        _placedStale = false;
    }
    const std::span<const int> indices(g.indices());
    for (const SkeletonBatch& batch : g.batches())
        context.drawDeviceTriangles(static_cast<const Texture*>(batch.texture), _placed,
                                    indices.subspan(batch.firstIndex, batch.indexCount));
}

} // namespace engine::skeleton
