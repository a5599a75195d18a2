// Skeleton: one posed instance of SkeletonData: bones with world transforms, slots with colours
// and attachments, the chosen skin. Everything the animation state changes lives here.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Result.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::skeleton {

class Bone {
public:
    Bone(const BoneData& data, Bone* parent);

    [[nodiscard]] const BoneData& data() const { return *_data; }
    [[nodiscard]] const std::string& name() const { return _data->name; }
    [[nodiscard]] Bone* parent() const { return _parent; }

    // Local pose, relative to the parent; animations write it.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    void setToSetupPose();

    // World transform as of the last Skeleton::updateWorldTransform(): p' = [a b; c d] p + world.
    [[nodiscard]] float a() const { return _a; }
    [[nodiscard]] float b() const { return _b; }
    [[nodiscard]] float c() const { return _c; }
    [[nodiscard]] float d() const { return _d; }
    [[nodiscard]] Vec2 worldPosition() const { return {_worldX, _worldY}; }
    [[nodiscard]] Vec2 localToWorld(Vec2 p) const {
        return {_a * p.x + _b * p.y + _worldX, _c * p.x + _d * p.y + _worldY};
    }

private:
    friend class Skeleton;
    const BoneData* _data;
    Bone* _parent;
    float _a = 1.0f;
    float _b = 0.0f;
    float _c = 0.0f;
    float _d = 1.0f;
    float _worldX = 0.0f;
    float _worldY = 0.0f;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone);

    [[nodiscard]] const SlotData& data() const { return *_data; }
    [[nodiscard]] const std::string& name() const { return _data->name; }
    [[nodiscard]] Bone& bone() const { return *_bone; }

    Color color; // current colour; animations write it

    // The colour the slot takes at the next reset to the setup pose. Starts as the data's.
    [[nodiscard]] Color setupColor() const { return _setupColor; }
    void setSetupColor(Color c) { _setupColor = c; }

    // The attachment shown, or none. The name is kept even when the current skin lacks it, so
    // that a later skin can supply it.
    [[nodiscard]] const Attachment* attachment() const { return _attachment; }
    [[nodiscard]] const std::string& attachmentName() const { return _attachmentName; }

private:
    friend class Skeleton;
    const SlotData* _data;
    Bone* _bone;
    Color _setupColor;
    std::string _attachmentName;
    const Attachment* _attachment = nullptr;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    [[nodiscard]] const SkeletonData& data() const { return *_data; }
    [[nodiscard]] const std::shared_ptr<const SkeletonData>& sharedData() const { return _data; }
    [[nodiscard]] std::span<Bone> bones() { return _bones; }
    [[nodiscard]] std::span<const Bone> bones() const { return _bones; }
    [[nodiscard]] std::span<Slot> slots() { return _slots; }
    [[nodiscard]] std::span<const Slot> slots() const { return _slots; }

    [[nodiscard]] Bone* findBone(std::string_view name);
    [[nodiscard]] Slot* findSlot(std::string_view name);

    // The skin consulted first; the default skin answers what it lacks. Slots keep their
    // attachment names and take the new skin's attachments at once. An empty name clears the
    // skin, leaving the default skin alone.
    [[nodiscard]] Status setSkin(std::string_view name);
    void clearSkin();
    [[nodiscard]] const Skin* skin() const { return _skin; }

    // The attachment of this slot and name in the current skin, else in the default skin.
    [[nodiscard]] const Attachment* findAttachment(int slot, std::string_view name) const;
    // An empty attachment name hides the slot.
    [[nodiscard]] Status setAttachment(std::string_view slot, std::string_view attachment);
    [[nodiscard]] Status setSlotSetupColor(std::string_view slot, Color color);
    // Shows the named attachment (empty for none) whether or not a skin holds it; for timelines.
    void showAttachment(Slot& slot, std::string_view name);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Multiplies every slot colour when drawn.
    [[nodiscard]] Color color() const { return _color; }
    void setColor(Color c) { _color = c; }

    void updateWorldTransform();

private:
    [[nodiscard]] std::string nameForErrors() const;

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    const Skin* _skin = nullptr;
    Color _color;
};

} // namespace engine::skeleton
