/*
 * Holds the pose of one figure over shared skeleton data. Construction copies the setup pose into
 * bones and slots; after that, callers change local bone values, colours and attachments, and
 * updateWorldTransform() turns the local values into world matrices. Later bone changes, a reset
 * to the setup pose included, reach the world values only through another call of it. Each slot
 * keeps an attachment name and the pointer found for it, and a skin change looks all the names up
 * again.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/core/Assert.h"

#include <cmath>
#include <numbers>

namespace engine::skeleton {

Bone::Bone(const BoneData& data, Bone* parent)
    : _data(&data)
    , _parent(parent) {
    setToSetupPose();
}

void Bone::setToSetupPose() {
    x = _data->x;
    y = _data->y;
    rotation = _data->rotation;
    scaleX = _data->scaleX;
    scaleY = _data->scaleY;
}

// The attachment stays empty here because finding it takes the skins; the Skeleton constructor
// fills it in through setSlotsToSetupPose().
Slot::Slot(const SlotData& data, Bone& bone)
    : color(data.color)
    , _data(&data)
    , _bone(&bone)
    , _setupColor(data.color) {}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : _data(std::move(data)) {
    ENGINE_ASSERT(_data, "Skeleton needs skeleton data");
    // Bones and slots point at each other; reserving keeps those pointers stable.
    _bones.reserve(_data->bones.size());
    // The parent's address is taken from the vector being filled, so a parent has to come before
    // its children: a bone with parent 1 needs _bones[1] to exist already.
    for (const BoneData& bone : _data->bones)
        _bones.emplace_back(bone, bone.parent < 0 ? nullptr : &_bones[static_cast<std::size_t>(bone.parent)]);
    _slots.reserve(_data->slots.size());
    for (const SlotData& slot : _data->slots)
        _slots.emplace_back(slot, _bones[static_cast<std::size_t>(slot.bone)]);
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    // The data's index is used as the position here, which holds because bones are created in the
    // order of the data's list.
    const BoneData* bone = _data->findBone(name);
    return bone ? &_bones[static_cast<std::size_t>(bone->index)] : nullptr;
}

Slot* Skeleton::findSlot(std::string_view name) {
    const SlotData* slot = _data->findSlot(name);
    return slot ? &_slots[static_cast<std::size_t>(slot->index)] : nullptr;
}

std::string Skeleton::nameForErrors() const {
    return _data->name.empty() ? std::string("skeleton") : "skeleton \"" + _data->name + "\"";
}

Status Skeleton::setSkin(std::string_view name) {
    if (name.empty()) {
        clearSkin();
        return {};
    }
    // An unknown name returns before anything changes, so the old skin and its attachments stay.
    const Skin* skin = _data->findSkin(name);
    if (!skin)
        return Error{nameForErrors() + " has no skin \"" + std::string(name) + "\""};
    _skin = skin;
    for (Slot& slot : _slots)
        slot._attachment =
            slot._attachmentName.empty() ? nullptr : findAttachment(slot._data->index, slot._attachmentName);
    return {};
}

void Skeleton::clearSkin() {
    _skin = nullptr;
    for (Slot& slot : _slots)
        slot._attachment =
            slot._attachmentName.empty() ? nullptr : findAttachment(slot._data->index, slot._attachmentName);
}

// A null result means that neither skin has the name for this slot. The default skin is asked even
// when a current skin is set but lacks the entry.
const Attachment* Skeleton::findAttachment(int slot, std::string_view name) const {
    if (_skin)
        if (const Attachment* found = _skin->find(slot, name))
            return found;
    if (const Skin* fallback = _data->defaultSkin())
        return fallback->find(slot, name);
    return nullptr;
}

Status Skeleton::setAttachment(std::string_view slotName, std::string_view attachment) {
    Slot* slot = findSlot(slotName);
    if (!slot)
        return Error{nameForErrors() + " has no slot \"" + std::string(slotName) + "\""};
    // Checked before the slot is touched, so after an error it still shows what it did.
    if (!attachment.empty() && !findAttachment(slot->_data->index, attachment))
        return Error{nameForErrors() + ": slot \"" + std::string(slotName) + "\" has no attachment \"" +
                     std::string(attachment) + "\" in the current or default skin"};
    showAttachment(*slot, attachment);
    return {};
}

Status Skeleton::setSlotSetupColor(std::string_view slotName, Color color) {
    Slot* slot = findSlot(slotName);
    if (!slot)
        return Error{nameForErrors() + " has no slot \"" + std::string(slotName) + "\""};
    slot->setSetupColor(color);
    return {};
}

void Skeleton::showAttachment(Slot& slot, std::string_view name) {
    // The string is rewritten only when it differs, but the pointer is looked up every time, since
    // the same name can mean another attachment under another skin.
    if (slot._attachmentName != name)
        slot._attachmentName.assign(name);
    slot._attachment = name.empty() ? nullptr : findAttachment(slot._data->index, name);
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : _bones)
        bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& slot : _slots) {
        // Takes the slot's own setup colour, not the data's, so a colour given through
        // setSlotSetupColor() outlasts the reset.
        slot.color = slot._setupColor;
        showAttachment(slot, slot._data->attachment);
    }
}

void Skeleton::updateWorldTransform() {
    const bool yDown = _data->yAxis == YAxis::Down;
    // One pass is enough because parents come first: a parent's matrix is already up to date when
    // its children read it.
    for (Bone& bone : _bones) {
        const float radians = bone.rotation * std::numbers::pi_v<float> / 180.0f;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        // Scale applies before rotation. With rotation 90, scaleX 2 and scaleY 1 this gives about
        // la 0, lb -1, lc 2, ld 0: the bone's x axis points up, twice as long.
        const float la = cosine * bone.scaleX;
        const float lb = -sine * bone.scaleY;
        const float lc = sine * bone.scaleX;
        const float ld = cosine * bone.scaleY;
        const Bone* parent = bone._parent;
        if (!parent) {
            // A y-down output mirrors the whole figure once, at its roots.
            const float flip = yDown ? -1.0f : 1.0f;
            // Only the second row and y are negated, so a root at y 50 lands at -50. Children
            // inherit the mirroring through the parent's matrix; flipping them too would undo it.
            bone._a = la;
            bone._b = lb;
            bone._c = lc * flip;
            bone._d = ld * flip;
            bone._worldX = bone.x;
            bone._worldY = bone.y * flip;
            continue;
        }
        // For a parent at (5, 5) turned by 90 degrees with y up, a child at (10, 0) lands at (5,
        // 15).
        bone._worldX = parent->_a * bone.x + parent->_b * bone.y + parent->_worldX;
        bone._worldY = parent->_c * bone.x + parent->_d * bone.y + parent->_worldY;
        bone._a = parent->_a * la + parent->_b * lc;
        bone._b = parent->_a * lb + parent->_b * ld;
        bone._c = parent->_c * la + parent->_d * lc;
        bone._d = parent->_c * lb + parent->_d * ld;
    }
}

} // namespace engine::skeleton
