/*
 * Builds skeleton data from a JSON document, checking each value as it is read. The work goes
 * through a Reader made for the one call, which fills a single SkeletonData in a fixed order:
 * bones, slots, skins, animations. Later sections refer to earlier ones by name, and the names are
 * turned into indices on the way. The first problem throws a ReadError whose text says where in
 * the document it lies, and SkeletonReader::read turns it into an error result, so a half-filled
 * skeleton is never returned.
 */
#include "engine/skeleton/SkeletonReader.h"

#include "engine/skeleton/AttachmentLoader.h"

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::skeleton {

namespace {

using nlohmann::json;

constexpr std::string_view FORMAT = "ov-skeleton-1";

// Thrown and caught only inside this file: the first problem ends the read with its message.
struct ReadError {
    std::string message;
};

// Never returns, so code after a failed check may rely on the value being good, and a function may
// end in this call without a return statement.
[[noreturn]] void fail(const std::string& where, const std::string& problem) {
    throw ReadError{where + ": " + problem};
}

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Gives null when the key is absent. The pointer leads into the document itself and is good only
// while that document lives. On a value that is not an object find also reports nothing, so
// callers check with objectValue first; otherwise a wrong type would pass for a missing member.
const json* optionalMember(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& requiredMember(const json& object, const char* key, const std::string& where) {
    const json* value = optionalMember(object, key);
    if (!value)
        fail(where, std::string("lacks '") + key + "'");
    return *value;
}

// Hands the same value back so that the check can be wrapped around an argument, as read does for
// its sections.
const json& objectValue(const json& value, const std::string& where) {
    if (!value.is_object())
        fail(where, "must be an object");
    return value;
}

const json& arrayValue(const json& value, const std::string& where) {
    if (!value.is_array())
        fail(where, "must be an array");
    return value;
}

// An absent key gives the fallback, but a present key of another type, null included, is an error.
float number(const json& object, const char* key, float fallback, const std::string& where) {
    const json* value = optionalMember(object, key);
    if (!value)
        return fallback;
    if (!value->is_number())
        fail(where, std::string("'") + key + "' must be a number");
    // Read as double and checked before narrowing, because converting a double beyond the range of
    // float is undefined. A value such as 1e300 is reported here instead.
    const double n = value->get<double>();
    if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max())
        fail(where, std::string("'") + key + "' is out of range");
    return static_cast<float>(n);
}

// Unlike number, this takes null as absent and returns the fallback.
std::string text(const json& object, const char* key, std::string fallback, const std::string& where) {
    const json* value = optionalMember(object, key);
    if (!value || value->is_null())
        return fallback;
    if (!value->is_string())
        fail(where, std::string("'") + key + "' must be a string");
    return value->get<std::string>();
}

// An empty name is refused like a missing one. The lookups of parents and slots depend on this,
// since they use the empty string to mean that nothing was given.
std::string requiredName(const json& object, const std::string& where) {
    std::string name = text(object, "name", "", where);
    if (name.empty())
        fail(where, "lacks a non-empty 'name'");
    return name;
}

// Needs exactly four numbers, alpha included, each from 0 to 1 with both ends allowed.
Color colorValue(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 4)
        fail(where, "colour must be an array of four numbers from 0 to 1");
    float c[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number() || value[i].get<double>() < 0.0 || value[i].get<double>() > 1.0)
            fail(where, "colour must be an array of four numbers from 0 to 1");
        c[i] = value[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

// An absent key gives the default Color, while a present one must be complete.
Color color(const json& object, const char* key, const std::string& where) {
    const json* value = optionalMember(object, key);
    return value ? colorValue(*value, where) : Color{};
}

// Reads a flat list x0, y0, x1, y1 and so on. The minimum counts points, not numbers: with a
// minimum of 3, six numbers pass, while five fail for being odd and four for being only two
// points.
std::vector<Vec2> points(const json& object, const char* key, std::size_t minimum, const std::string& where) {
    const json& list = arrayValue(requiredMember(object, key, where), where + ": '" + key + "'");
    if (list.size() % 2 != 0 || list.size() / 2 < minimum)
        fail(where,
             std::string("'") + key + "' must hold at least " + std::to_string(minimum) + " x, y pairs");
    std::vector<Vec2> out(list.size() / 2);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_number())
            fail(where, std::string("'") + key + "' must hold numbers only");
        (i % 2 == 0 ? out[i / 2].x : out[i / 2].y) = list[i].get<float>();
    }
    return out;
}

// Holds the state of one read: the loader, the name that opens each message, and the data being
// filled. The find functions look into _data, so it must be created before any section is read.
class Reader {
public:
    Reader(AttachmentLoader& loader, std::string_view name)
        : _loader(loader)
        , _name(name) {}

    std::shared_ptr<SkeletonData> read(const json& root) {
        objectValue(root, _name);
        if (text(root, "format", "", _name) != FORMAT)
            fail(_name, "'format' must be " + inQuotes(FORMAT));
        _data = std::make_shared<SkeletonData>();
        _data->name = _name;
        _data->yAxis = _loader.yAxis();
        // Bones come first and are required, because slots name them. The other sections may be
        // left out.
        readBones(arrayValue(requiredMember(root, "bones", _name), _name + ": 'bones'"));
        if (const json* slots = optionalMember(root, "slots"))
            readSlots(arrayValue(*slots, _name + ": 'slots'"));
        // Indexed once bones and slots are complete, since skins and animations look both up by
        // name for nearly every entry.
        _data->index();
        if (const json* skins = optionalMember(root, "skins"))
            readSkins(objectValue(*skins, _name + ": 'skins'"));
        if (const json* animations = optionalMember(root, "animations"))
            readAnimations(objectValue(*animations, _name + ": 'animations'"));
        // Indexed again because skins and animations were added after the first call.
        _data->index();
        return _data;
    }

private:
    void readBones(const json& bones) {
        for (const json& entry : bones) {
            // Until the name is known the entry is identified by its position; later messages use
            // the name.
            const std::string where = _name + ": bone " + std::to_string(_data->bones.size());
            objectValue(entry, where);
            BoneData bone;
            bone.name = requiredName(entry, where);
            const std::string at = _name + ": bone " + inQuotes(bone.name);
            if (findBone(bone.name) >= 0)
                fail(at, "appears twice");
            bone.index = static_cast<int>(_data->bones.size());
            const std::string parent = text(entry, "parent", "", at);
            // An empty or absent parent leaves bone.parent at its default.
            if (!parent.empty()) {
                // The bone itself is not in the list yet, so it can find only those before it. A
                // parent's index is therefore always lower than its child's: a bone at index 2 can
                // hang from 0 or 1. This rules out cycles and a bone that is its own parent.
                bone.parent = findBone(parent);
                if (bone.parent < 0)
                    fail(at, "parent " + inQuotes(parent) + " is not an earlier bone");
            }
            bone.x = number(entry, "x", 0.0f, at);
            bone.y = number(entry, "y", 0.0f, at);
            bone.rotation = number(entry, "rotation", 0.0f, at);
            bone.scaleX = number(entry, "scaleX", 1.0f, at);
            bone.scaleY = number(entry, "scaleY", 1.0f, at);
            bone.length = number(entry, "length", 0.0f, at);
            // The bone joins the list only when fully read, at the position already stored in its
            // index.
            _data->bones.push_back(std::move(bone));
        }
    }

    void readSlots(const json& slots) {
        for (const json& entry : slots) {
            const std::string where = _name + ": slot " + std::to_string(_data->slots.size());
            objectValue(entry, where);
            SlotData slot;
            slot.name = requiredName(entry, where);
            const std::string at = _name + ": slot " + inQuotes(slot.name);
            if (findSlot(slot.name) >= 0)
                fail(at, "appears twice");
            slot.index = static_cast<int>(_data->slots.size());
            // An absent bone reads as the empty string, which no bone can be called, so it fails
            // in the same check as an unknown name.
            const std::string bone = text(entry, "bone", "", at);
            slot.bone = findBone(bone);
            if (slot.bone < 0)
                fail(at, "bone " + inQuotes(bone) + " does not exist");
            slot.color = color(entry, "color", at);
            // Kept as a name and not checked here, because the skins that hold the attachments are
            // read later.
            slot.attachment = text(entry, "attachment", "", at);
            _data->slots.push_back(std::move(slot));
        }
    }

    void readSkins(const json& skins) {
        // The JSON library keeps object members sorted by key, so skins are added in order of name
        // and not as written in the text.
        for (const auto& [skinName, slots] : skins.items()) {
            const std::string where = _name + ": skin " + inQuotes(skinName);
            objectValue(slots, where);
            // The skin is given the number of slots, which is final by now because the slots
            // section has been read.
            auto skin = std::make_unique<Skin>(skinName, _data->slots.size());
            for (const auto& [slotName, attachments] : slots.items()) {
                const std::string at = where + ", slot " + inQuotes(slotName);
                const int slot = findSlot(slotName);
                if (slot < 0)
                    fail(at, "slot does not exist");
                objectValue(attachments, at);
                for (const auto& [attachmentName, entry] : attachments.items())
                    skin->add(slot, readAttachment(*skin, attachmentName, entry, at));
            }
            _data->skins.push_back(std::move(skin));
        }
    }

    // Picks the kind by 'type', with region as the default. The loader creates the object, and the
    // fields of the entry are filled in afterwards.
    std::unique_ptr<Attachment> readAttachment(const Skin& skin, const std::string& name, const json& entry,
                                               const std::string& slotWhere) {
        const std::string at = slotWhere + ", attachment " + inQuotes(name);
        objectValue(entry, at);
        const std::string type = text(entry, "type", "region", at);
        if (type == "region")
            return readRegion(skin, name, entry, at);
        if (type == "mesh")
            return readMesh(skin, name, entry, at);
        if (type == "boundingbox") {
            auto box = _loader.newBoundingBoxAttachment(skin, name);
            // Three points are the least that enclose an area.
            box->vertices = points(entry, "vertices", 3, at);
            return box;
        }
        if (type == "path") {
            auto path = _loader.newPathAttachment(skin, name);
            // Two points are enough here, as a path may be an open line.
            path->vertices = points(entry, "vertices", 2, at);
            const json* closed = optionalMember(entry, "closed");
            if (closed && !closed->is_boolean())
                fail(at, "'closed' must be true or false");
            // The null test comes first, so a path without 'closed' is open.
            path->closed = closed && closed->get<bool>();
            return path;
        }
        if (type == "point") {
            auto point = _loader.newPointAttachment(skin, name);
            point->x = number(entry, "x", 0.0f, at);
            point->y = number(entry, "y", 0.0f, at);
            point->rotation = number(entry, "rotation", 0.0f, at);
            return point;
        }
        if (type == "clipping") {
            auto clip = _loader.newClippingAttachment(skin, name);
            clip->vertices = points(entry, "vertices", 3, at);
            const std::string end = text(entry, "end", "", at);
            // Without an 'end' the attachment keeps its default endSlot. A name that is given must
            // exist, so a misspelt one is reported and not taken as no end.
            if (!end.empty()) {
                clip->endSlot = findSlot(end);
                if (clip->endSlot < 0)
                    fail(at, "end slot " + inQuotes(end) + " does not exist");
            }
            return clip;
        }
        fail(at, "unknown type " + inQuotes(type));
    }

    std::unique_ptr<Attachment> readRegion(const Skin& skin, const std::string& name, const json& entry,
                                           const std::string& at) {
        // The picture's path defaults to the attachment's own name. A separate 'path' lets several
        // attachments use one picture under different names.
        const std::string path = text(entry, "path", name, at);
        auto made = _loader.newRegionAttachment(skin, name, path);
        // The loader reports failure through its result. It is rethrown as a ReadError so that the
        // message also names the skin, slot and attachment.
        if (!made)
            fail(at, made.error().message);
        std::unique_ptr<RegionAttachment> region = std::move(made).value();
        region->path = path;
        region->x = number(entry, "x", 0.0f, at);
        region->y = number(entry, "y", 0.0f, at);
        region->rotation = number(entry, "rotation", 0.0f, at);
        region->scaleX = number(entry, "scaleX", 1.0f, at);
        region->scaleY = number(entry, "scaleY", 1.0f, at);
        region->width = number(entry, "width", 0.0f, at);
        region->height = number(entry, "height", 0.0f, at);
        // Width and height fall back to 0, so leaving either out ends here as well.
        if (region->width <= 0.0f || region->height <= 0.0f)
            fail(at, "'width' and 'height' must be positive");
        region->color = color(entry, "color", at);
        // Called last, when position, rotation, scale and size are all set.
        region->updateQuad();
        return region;
    }

    std::unique_ptr<Attachment> readMesh(const Skin& skin, const std::string& name, const json& entry,
                                         const std::string& at) {
        const std::string path = text(entry, "path", name, at);
        auto made = _loader.newMeshAttachment(skin, name, path);
        if (!made)
            fail(at, made.error().message);
        std::unique_ptr<MeshAttachment> mesh = std::move(made).value();
        mesh->path = path;
        // Vertices and texture coordinates are matched by position, point i with point i, so both
        // lists must have the same length. SkeletonGeometry::build reads them with one shared
        // counter.
        mesh->vertices = points(entry, "vertices", 3, at);
        mesh->regionUvs = points(entry, "uvs", 3, at);
        if (mesh->regionUvs.size() != mesh->vertices.size())
            fail(at, "'uvs' and 'vertices' must hold as many points");
        // Triangle indices are stored in 16 bits. With at most 65535 vertices the highest index is
        // 65534, which fits.
        if (mesh->vertices.size() > std::numeric_limits<std::uint16_t>::max())
            fail(at, "has too many vertices");
        const json& triangles = arrayValue(requiredMember(entry, "triangles", at), at + ": 'triangles'");
        // An empty list is refused too, so a mesh has at least one triangle.
        if (triangles.empty() || triangles.size() % 3 != 0)
            fail(at, "'triangles' must hold three indices per triangle");
        for (const json& index : triangles) {
            // Parsed text gives unsigned numbers, JSON built in code signed ones: take both.
            if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
                index.get<std::uint64_t>() >= mesh->vertices.size())
                fail(at, "'triangles' must hold vertex indices");
            // The value is known to be below the vertex count here, so narrowing it to 16 bits
            // loses nothing.
            mesh->triangles.push_back(index.get<std::uint16_t>());
        }
        mesh->color = color(entry, "color", at);
        // Needs regionUvs in place, so it comes after the points are read and checked.
        mesh->updateUvs();
        return mesh;
    }

    void readAnimations(const json& animations) {
        for (const auto& [animationName, entry] : animations.items()) {
            const std::string at = _name + ": animation " + inQuotes(animationName);
            objectValue(entry, at);
            std::vector<CurveTimeline> curves;
            std::vector<AttachmentTimeline> attachments;
            // Shared by all timelines of this animation: each reader raises it to its own last key
            // time, so it ends as the latest key of them all.
            float lastKey = 0.0f;
            if (const json* bones = optionalMember(entry, "bones"))
                readBoneTimelines(objectValue(*bones, at + ": 'bones'"), at, curves, lastKey);
            if (const json* slots = optionalMember(entry, "slots"))
                readSlotTimelines(objectValue(*slots, at + ": 'slots'"), at, curves, attachments, lastKey);
            float duration = lastKey;
            // A given duration may add a still stretch at the end but may not cut keys off. With
            // the last key at 1.2, a duration of 2 is kept, 1 fails, and leaving it out gives 1.2.
            // An animation without timelines or duration gets 0.
            if (optionalMember(entry, "duration")) {
                duration = number(entry, "duration", 0.0f, at);
                if (duration < lastKey)
                    fail(at, "'duration' ends before its last key");
            }
            _data->animations.push_back(std::make_unique<Animation>(
                animationName, duration, std::move(curves), std::move(attachments)));
        }
    }

    // Adds one timeline to out for each kind listed under a bone. Names must belong to bones
    // already read, and an unknown kind is an error, so a misspelt timeline is not silently
    // dropped.
    void readBoneTimelines(const json& bones, const std::string& animationWhere,
                           std::vector<CurveTimeline>& out, float& lastKey) {
        for (const auto& [boneName, timelines] : bones.items()) {
            const std::string at = animationWhere + ", bone " + inQuotes(boneName);
            const int bone = findBone(boneName);
            if (bone < 0)
                fail(at, "bone does not exist");
            objectValue(timelines, at);
            for (const auto& [kind, keys] : timelines.items()) {
                if (kind == "rotate")
                    out.push_back(readCurves(TimelineProperty::Rotate, bone, keys, at + ", rotate", lastKey));
                else if (kind == "translate")
                    out.push_back(
                        readCurves(TimelineProperty::Translate, bone, keys, at + ", translate", lastKey));
                else if (kind == "scale")
                    out.push_back(readCurves(TimelineProperty::Scale, bone, keys, at + ", scale", lastKey));
                else
                    fail(at, "unknown timeline " + inQuotes(kind));
            }
        }
    }

    // Works like readBoneTimelines, but sorts into two lists: colours are interpolated values and
    // go with the curves, while attachment changes carry names and have their own type. For a
    // colour timeline the target is a slot index, not a bone index.
    void readSlotTimelines(const json& slots, const std::string& animationWhere,
                           std::vector<CurveTimeline>& curves, std::vector<AttachmentTimeline>& attachments,
                           float& lastKey) {
        for (const auto& [slotName, timelines] : slots.items()) {
            const std::string at = animationWhere + ", slot " + inQuotes(slotName);
            const int slot = findSlot(slotName);
            if (slot < 0)
                fail(at, "slot does not exist");
            objectValue(timelines, at);
            for (const auto& [kind, keys] : timelines.items()) {
                if (kind == "color")
                    curves.push_back(
                        readCurves(TimelineProperty::Color, slot, keys, at + ", color", lastKey));
                else if (kind == "attachment")
                    attachments.push_back(readAttachmentKeys(slot, keys, at + ", attachment", lastKey));
                else
                    fail(at, "unknown timeline " + inQuotes(kind));
            }
        }
    }

    static float keyTime(const json& key, float previous, const std::string& at) {
        // An absent time reads as 0, which passes only while no earlier key lies past 0. Equal
        // times are allowed: 0.5 after 0.5 is accepted, 0.4 after 0.5 is not.
        const float time = number(key, "time", 0.0f, at);
        if (time < 0.0f || time < previous)
            fail(at, "key times must not be negative or go backwards");
        return time;
    }

    // Accepts three forms: nothing or "linear", "stepped", or four bezier numbers. Anything else,
    // including an array of another length, reaches the failure at the end.
    static Curve curveOf(const json& key, const std::string& at) {
        const json* value = optionalMember(key, "curve");
        if (!value || (value->is_string() && value->get<std::string>() == "linear"))
            return {};
        if (value->is_string() && value->get<std::string>() == "stepped")
            return {CurveType::Stepped};
        if (value->is_array() && value->size() == 4 &&
            std::all_of(value->begin(), value->end(), [](const json& n) { return n.is_number(); })) {
            // The numbers are two control points in the order cx1, cy1, cx2, cy2. Only the two
            // time values are limited below; cy1 and cy2 may leave 0..1, which lets a curve
            // overshoot its keys.
            Curve curve{CurveType::Bezier, (*value)[0].get<float>(), (*value)[1].get<float>(),
                        (*value)[2].get<float>(), (*value)[3].get<float>()};
            // Control points outside 0..1 in time would make the curve run backwards.
            if (curve.cx1 < 0.0f || curve.cx1 > 1.0f || curve.cx2 < 0.0f || curve.cx2 > 1.0f)
                fail(at, "bezier control points must lie between the keys in time");
            return curve;
        }
        fail(at, "'curve' must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    }

    // Reads the keys of one timeline for any property; target is a bone index or, for Color, a
    // slot index. The timeline must have at least one key.
    static CurveTimeline readCurves(TimelineProperty property, int target, const json& keys,
                                    const std::string& at, float& lastKey) {
        arrayValue(keys, at);
        if (keys.empty())
            fail(at, "has no keys");
        CurveTimeline timeline{property, target, {}};
        // Starting at 0 is harmless for the first key, as negative times are refused anyway.
        float previous = 0.0f;
        for (const json& entry : keys) {
            const std::string where = at + " key " + std::to_string(timeline.keys.size());
            objectValue(entry, where);
            Keyframe key;
            // The old value of previous is passed to the check before the new time replaces it, so
            // each key is compared with the one before.
            key.time = previous = keyTime(entry, previous, where);
            key.curve = curveOf(entry, where);
            switch (property) {
            case TimelineProperty::Rotate:
                // Fields left out take the value that changes nothing: 0 for angle and offset, 1
                // for scale. A scale key with only x 2 therefore means 2 by 1.
                key.values[0] = number(entry, "angle", 0.0f, where);
                break;
            case TimelineProperty::Translate:
                key.values[0] = number(entry, "x", 0.0f, where);
                key.values[1] = number(entry, "y", 0.0f, where);
                break;
            case TimelineProperty::Scale:
                key.values[0] = number(entry, "x", 1.0f, where);
                key.values[1] = number(entry, "y", 1.0f, where);
                break;
            case TimelineProperty::Color: {
                // A colour has no such default here, so a key without one is an error.
                const Color c = colorValue(requiredMember(entry, "color", where), where);
                key.values = {c.r, c.g, c.b, c.a};
                break;
            }
            }
            timeline.keys.push_back(key);
        }
        // Times never go backwards, so the last one read is also the greatest of this timeline.
        lastKey = std::max(lastKey, previous);
        return timeline;
    }

    // Follows the same rules for keys and times as readCurves, but reads no curve: a name cannot
    // be interpolated.
    static AttachmentTimeline readAttachmentKeys(int slot, const json& keys, const std::string& at,
                                                 float& lastKey) {
        arrayValue(keys, at);
        if (keys.empty())
            fail(at, "has no keys");
        AttachmentTimeline timeline{slot, {}};
        float previous = 0.0f;
        for (const json& entry : keys) {
            const std::string where = at + " key " + std::to_string(timeline.keys.size());
            objectValue(entry, where);
            AttachmentKey key;
            key.time = previous = keyTime(entry, previous, where);
            // The member must be present even when it is null, so a key that names no attachment
            // has to say so. A forgotten name is reported instead of being taken for that.
            const json& name = requiredMember(entry, "name", where);
            if (!name.is_null() && !name.is_string())
                fail(where, "'name' must be a string or null");
            // For null the key's name keeps its default.
            if (name.is_string())
                key.name = name.get<std::string>();
            timeline.keys.push_back(std::move(key));
        }
        lastKey = std::max(lastKey, previous);
        return timeline;
    }

    // Returns the bone's index, or -1 for an unknown name, which callers turn into an error with
    // their own place in the document. While bones are being read, the search sees only those
    // already added, and readBones relies on that for its checks on duplicates and parents.
    int findBone(std::string_view name) const {
        if (const BoneData* bone = _data->findBone(name))
            return bone->index;
        // Before the index is built (while bones and slots are read), search the list.
        for (const BoneData& bone : _data->bones)
            if (bone.name == name)
                return bone.index;
        return -1;
    }

    // Works like findBone, including the plain search that readSlots needs to detect duplicates
    // before the index exists.
    int findSlot(std::string_view name) const {
        if (const SlotData* slot = _data->findSlot(name))
            return slot->index;
        for (const SlotData& s : _data->slots)
            if (s.name == name)
                return s.index;
        return -1;
    }

    AttachmentLoader& _loader;
    std::string _name;
    // Null until read creates it.
    std::shared_ptr<SkeletonData> _data;
};

} // namespace

// Turns both kinds of exception into an error result; other exceptions pass through to the caller.
// The Reader is made anew for each call, so nothing carries over from one document to the next.
Result<std::shared_ptr<const SkeletonData>> SkeletonReader::read(const nlohmann::json& json,
                                                                 std::string_view name) const {
    try {
        return std::shared_ptr<const SkeletonData>(Reader(_loader, name).read(json));
    } catch (const ReadError& e) {
        return Error{e.message};
    } catch (const nlohmann::json::exception& e) {
        // Covers errors the JSON library raises itself while values are read; its message does not
        // name the skeleton, so the name is put in front.
        return Error{std::string(name) + ": " + e.what()};
    }
}

Result<std::shared_ptr<const SkeletonData>> SkeletonReader::readText(std::string_view text,
                                                                     std::string_view name) const {
    nlohmann::json json;
    try {
        // Parsed in its own try block so that a syntax error is reported as invalid JSON, apart
        // from a well-formed document with wrong content, which read reports.
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return Error{std::string(name) + ": not valid JSON (" + e.what() + ")"};
    }
    return read(json, name);
}

} // namespace engine::skeleton
