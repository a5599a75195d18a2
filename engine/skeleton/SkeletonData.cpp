/*
 * Answers name look-ups for a skeleton description and keeps each skin's attachments in one map
 * per slot. The find methods of SkeletonData read maps that index() fills, so they find nothing
 * before it has run and miss whatever is added to the lists afterwards.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

namespace {

template <typename T>
T lookUp(const NameMap<T>& map, std::string_view name, T absent) {
    auto it = map.find(name);
    return it == map.end() ? absent : it->second;
}

} // namespace

Skin::Skin(std::string name, std::size_t slotCount)
    : _name(std::move(name))
    , _bySlot(slotCount) {}

const Attachment* Skin::find(int slot, std::string_view name) const {
    // A slot out of range simply has no attachment here, whereas add() throws for it.
    if (slot < 0 || static_cast<std::size_t>(slot) >= _bySlot.size())
        return nullptr;
    const auto& map = _bySlot[static_cast<std::size_t>(slot)];
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.get();
}

void Skin::add(int slot, std::unique_ptr<Attachment> attachment) {
    // A negative slot becomes a huge index in the cast, so at() throws std::out_of_range for it
    // too.
    auto& map = _bySlot.at(static_cast<std::size_t>(slot));
    std::string key = attachment->name();
    // An attachment replaced here is destroyed, which invalidates pointers to it that find() gave
    // out.
    map.insert_or_assign(std::move(key), std::move(attachment));
}

void Skin::forEach(const std::function<void(int, const Attachment&)>& f) const {
    for (std::size_t slot = 0; slot < _bySlot.size(); ++slot)
        for (const auto& [name, attachment] : _bySlot[slot])
            f(static_cast<int>(slot), *attachment);
}

const BoneData* SkeletonData::findBone(std::string_view boneName) const {
    int i = lookUp(_boneIndex, boneName, -1);
    return i < 0 ? nullptr : &bones[static_cast<std::size_t>(i)];
}

const SlotData* SkeletonData::findSlot(std::string_view slotName) const {
    int i = lookUp(_slotIndex, slotName, -1);
    return i < 0 ? nullptr : &slots[static_cast<std::size_t>(i)];
}

const Skin* SkeletonData::findSkin(std::string_view skinName) const {
    return lookUp<const Skin*>(_skinIndex, skinName, nullptr);
}

const Animation* SkeletonData::findAnimation(std::string_view animationName) const {
    return lookUp<const Animation*>(_animationIndex, animationName, nullptr);
}

// Clearing first lets it run again after the lists change. Of two entries with the same name the
// first wins, as emplace() does not overwrite: bones 2 and 5 sharing a name are found as 2.
void SkeletonData::index() {
    _boneIndex.clear();
    _slotIndex.clear();
    _skinIndex.clear();
    _animationIndex.clear();
    for (const BoneData& bone : bones)
        _boneIndex.emplace(bone.name, bone.index);
    for (const SlotData& slot : slots)
        _slotIndex.emplace(slot.name, slot.index);
    for (const auto& skin : skins)
        _skinIndex.emplace(skin->name(), skin.get());
    for (const auto& animation : animations)
        _animationIndex.emplace(animation->name(), animation.get());
    // Has to follow the filling of the skin map; stays null when no skin has the default name.
    _defaultSkin = findSkin(DEFAULT_SKIN);
}

} // namespace engine::skeleton
