// Animation: keyed changes of bones and slots over time, applied to a Skeleton at a given time.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine::skeleton {

class Skeleton;

enum class CurveType { Linear, Stepped, Bezier };

// How a key moves to the next one. A bezier runs from (0, 0) to (1, 1) with the control points
// (cx1, cy1) and (cx2, cy2); x is the time between the keys, y the share of the change.
struct Curve {
    CurveType type = CurveType::Linear;
    float cx1 = 0.0f;
    float cy1 = 0.0f;
    float cx2 = 1.0f;
    float cy2 = 1.0f;

    // Share of the change (0..1 for linear and stepped) reached at `progress` (0..1) of the way.
    [[nodiscard]] float apply(float progress) const;
};

enum class TimelineProperty { Rotate, Translate, Scale, Color };

struct Keyframe {
    float time = 0.0f;             // seconds
    std::array<float, 4> values{}; // angle; x, y; or r, g, b, a
    Curve curve;                   // towards the next key
};

// One animated property of one bone (Rotate, Translate, Scale) or slot (Color).
struct CurveTimeline {
    TimelineProperty property = TimelineProperty::Rotate;
    int target = 0;             // bone or slot index
    std::vector<Keyframe> keys; // ascending times, at least one

    // The values at `time`: the first key's before it, the last key's after it.
    [[nodiscard]] std::array<float, 4> valuesAt(float time) const;
};

struct AttachmentKey {
    float time = 0.0f;
    std::optional<std::string> name; // none hides the slot
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys; // ascending times, at least one
};

class Animation {
public:
    Animation(std::string name, float duration, std::vector<CurveTimeline> curves,
              std::vector<AttachmentTimeline> attachments);

    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] float duration() const { return _duration; } // seconds

    // Poses the keyed bones and slots at `time` (seconds, clamped to the duration). Bone values
    // are relative to the setup pose: angles and offsets add to it, scales multiply it.
    void apply(Skeleton& skeleton, float time) const;

private:
    std::string _name;
    float _duration = 0.0f;
    std::vector<CurveTimeline> _curves;
    std::vector<AttachmentTimeline> _attachments;
};

} // namespace engine::skeleton
