// SkeletonData: the shared, read-only description of a figure (bones, slots, skins,
// animations), built by SkeletonReader and drawn by any number of Skeleton instances.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::skeleton {

// Heterogeneous look-up so that names can be found by string_view without a copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename T>
using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

// Which way the y axis of the output points. Skeleton files are written with y up; a
// display whose y grows downwards asks for Down and gets the figure upright.
enum class YAxis { Up, Down };

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1; // always an earlier bone
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float length = 0.0f;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color;            // setup colour
    std::string attachment; // setup attachment; empty for none
};

class Skin {
public:
    Skin(std::string name, std::size_t slotCount);

    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] const Attachment* find(int slot, std::string_view name) const;
    // Replaces an attachment of the same slot and name.
    void add(int slot, std::unique_ptr<Attachment> attachment);
    // Calls f(slot, attachment) for every entry.
    void forEach(const std::function<void(int, const Attachment&)>& f) const;

private:
    std::string _name;
    std::vector<NameMap<std::unique_ptr<Attachment>>> _bySlot;
};

class SkeletonData {
public:
    static constexpr std::string_view DEFAULT_SKIN = "default";

    std::string name;
    YAxis yAxis = YAxis::Up;
    std::vector<BoneData> bones; // parents before children
    std::vector<SlotData> slots; // draw order, back to front
    std::vector<std::unique_ptr<Skin>> skins;
    std::vector<std::unique_ptr<Animation>> animations;

    [[nodiscard]] const BoneData* findBone(std::string_view name) const;
    [[nodiscard]] const SlotData* findSlot(std::string_view name) const;
    [[nodiscard]] const Skin* findSkin(std::string_view name) const;
    [[nodiscard]] const Skin* defaultSkin() const { return _defaultSkin; }
    [[nodiscard]] const Animation* findAnimation(std::string_view name) const;

    // Builds the name indexes; call once every list is filled.
    void index();

private:
    NameMap<int> _boneIndex;
    NameMap<int> _slotIndex;
    NameMap<const Skin*> _skinIndex;
    NameMap<const Animation*> _animationIndex;
    const Skin* _defaultSkin = nullptr;
};

} // namespace engine::skeleton
