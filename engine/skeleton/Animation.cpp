/*
 * Samples keyed timelines at one moment and writes the results into a skeleton's bones and slots.
 * Animation::apply clamps the time and asks each curve timeline for its values; valuesAt finds the
 * keys on either side and blends them by the earlier key's curve. Attachment timelines are not
 * blended: the latest key reached decides. Properties without a timeline are not written, so they
 * keep what the skeleton held before the call.
 */
#include "engine/skeleton/Animation.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine::skeleton {

namespace {

// One coordinate of a cubic bezier with ends at 0 and 1: the term for the start point is zero and
// drops out.
float bezierCoordinate(float s, float c1, float c2) {
    const float inverse = 1.0f - s;
    return 3.0f * inverse * inverse * s * c1 + 3.0f * inverse * s * s * c2 + s * s * s;
}

// Index of the last key at or before `time`, or -1 when time is before the first key.
template <typename Key>
int keyAt(const std::vector<Key>& keys, float time) {
    // Finds the first key later than `time`, so a time exactly on a key selects that key: for keys
    // at 0, 1 and 2, time 1 gives 2 - 1 = 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& key) { return t < key.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

float shortestTurn(float degrees) {
    // Wraps into -180 up to but not including 180: 350 becomes 350 - 360 = -10.
    return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f);
}

} // namespace

float Curve::apply(float progress) const {
    progress = std::clamp(progress, 0.0f, 1.0f);
    switch (type) {
    case CurveType::Linear:
        return progress;
    case CurveType::Stepped:
        return progress < 1.0f ? 0.0f : 1.0f;
    case CurveType::Bezier: {
        // The control points' x lie in 0..1, so x(s) rises monotonically and bisection finds s.
        float low = 0.0f;
        float high = 1.0f;
        float s = progress;
        // The halvings narrow s to about 1e-7, near the precision of a float.
        for (int i = 0; i < 24; ++i) {
            const float x = bezierCoordinate(s, cx1, cx2);
            if (x < progress)
                low = s;
            else
                high = s;
            s = (low + high) / 2.0f;
        }
        // The y control points are not clamped, so the share may leave 0..1 and overshoot the next
        // key.
        return bezierCoordinate(s, cy1, cy2);
    }
    }
    return progress;
}

std::array<float, 4> CurveTimeline::valuesAt(float time) const {
    const int i = keyAt(keys, time);
    if (i < 0)
        return keys.front().values;
    const Keyframe& key = keys[static_cast<std::size_t>(i)];
    if (static_cast<std::size_t>(i) + 1 >= keys.size() || key.curve.type == CurveType::Stepped)
        return key.values;
    const Keyframe& next = keys[static_cast<std::size_t>(i) + 1];
    const float span = next.time - key.time;
    // With keys at 1 s and 3 s, time 1.5 gives progress 0.25.
    const float share = span > 0.0f ? key.curve.apply((time - key.time) / span) : 1.0f;
    std::array<float, 4> out = key.values;
    for (std::size_t v = 0; v < out.size(); ++v) {
        float change = next.values[v] - key.values[v];
        // Only the first value is an angle. From 170 to -170 the change of -340 becomes 20, the
        // short way round.
        if (property == TimelineProperty::Rotate && v == 0)
            change = shortestTurn(change);
        out[v] = key.values[v] + change * share;
    }
    return out;
}

Animation::Animation(std::string name, float duration, std::vector<CurveTimeline> curves,
                     std::vector<AttachmentTimeline> attachments)
    : _name(std::move(name))
    , _duration(duration)
    , _curves(std::move(curves))
    , _attachments(std::move(attachments)) {}

void Animation::apply(Skeleton& skeleton, float time) const {
    time = std::clamp(time, 0.0f, _duration);
    auto bones = skeleton.bones();
    auto slots = skeleton.slots();
    for (const CurveTimeline& timeline : _curves) {
        const std::array<float, 4> v = timeline.valuesAt(time);
        const auto target = static_cast<std::size_t>(timeline.target);
        switch (timeline.property) {
        case TimelineProperty::Rotate: {
            Bone& bone = bones[target];
            // Starts from the setup angle, not the current one, so repeated calls do not
            // accumulate.
            bone.rotation = bone.data().rotation + v[0];
            break;
        }
        case TimelineProperty::Translate: {
            Bone& bone = bones[target];
            bone.x = bone.data().x + v[0];
            bone.y = bone.data().y + v[1];
            break;
        }
        case TimelineProperty::Scale: {
            Bone& bone = bones[target];
            bone.scaleX = bone.data().scaleX * v[0];
            bone.scaleY = bone.data().scaleY * v[1];
            break;
        }
        case TimelineProperty::Color:
            slots[target].color = Color{v[0], v[1], v[2], v[3]};
            break;
        }
    }
    for (const AttachmentTimeline& timeline : _attachments) {
        const int i = keyAt(timeline.keys, time);
        // Before the first key the slot keeps the attachment it already shows.
        if (i < 0)
            continue;
        const auto& name = timeline.keys[static_cast<std::size_t>(i)].name;
        skeleton.showAttachment(slots[static_cast<std::size_t>(timeline.slot)],
                                name ? *name : std::string_view{});
    }
}

} // namespace engine::skeleton
