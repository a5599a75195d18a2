/*
 * Reads atlas descriptors from JSON text and answers region lookups on the finished atlas.
 * `looksLikeAtlasDescriptor` is a cheap first test, and `parseAtlasDescriptor` does the real
 * check, giving either a complete descriptor or one error that names the file and, where possible,
 * the region. The `Atlas` constructor then joins that descriptor to its page texture and trusts
 * its numbers, so bounds and frames have to be checked while parsing.
 */
#include "engine/assets/Atlas.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// A value of the wrong type counts as missing, so callers that must tell the two apart check the
// key first.
float number(const nlohmann::json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

// A page side in whole pixels, or 0 when the number is missing or cannot be one (beyond int's
// range the cast has no defined result).
int pageSide(const nlohmann::json& object, const char* key) {
    // The upper bound is 2 to the power 31, which float holds exactly, unlike int's maximum. So
    // 2048.7 gives 2048, while 0.5 and 1e10 give 0.
    const float side = number(object, key, 0);
    return side >= 1.0f && side < 2147483648.0f ? static_cast<int>(side) : 0;
}

} // namespace

// A text search without parsing: the format string anywhere in the file is enough, so a match is
// only a hint.
bool looksLikeAtlasDescriptor(std::string_view json) {
    return json.find(ATLAS_FORMAT) != std::string_view::npos;
}

namespace {

// Stops at the first problem, so no partly read descriptor gets out. An empty `regions` array is
// accepted.
Result<AtlasDescriptor> readDescriptor(std::string_view text, const std::string& name) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return Error{name + ": not a JSON object"};
    if (auto format = json.find("format");
        format == json.end() || !format->is_string() || *format != ATLAS_FORMAT)
        return Error{name + ": format is not \"" + ATLAS_FORMAT + "\""};
    AtlasDescriptor atlas;
    if (!json.contains("page") || !json["page"].is_string() || json["page"].get<std::string>().empty())
        return Error{name + ": lacks 'page'"};
    atlas.page = json["page"].get<std::string>();
    atlas.width = pageSide(json, "width");
    atlas.height = pageSide(json, "height");
    atlas.scale = number(json, "scale", 2.0f);
    if (atlas.width <= 0 || atlas.height <= 0 || atlas.scale <= 0.0f)
        return Error{name + ": 'width', 'height' and 'scale' must be positive"};
    if (!json.contains("regions") || !json["regions"].is_array())
        return Error{name + ": lacks 'regions'"};
    for (std::size_t i = 0; i < json["regions"].size(); ++i) {
        const auto& r = json["regions"][i];
        // Errors give the index until the name has been read, then the name.
        std::string where = name + ": region " + std::to_string(i);
        if (!r.is_object() || !r.contains("name") || !r["name"].is_string())
            return Error{where + " lacks 'name'"};
        AtlasDescriptor::Region region;
        region.name = r["name"].get<std::string>();
        where = name + ": region \"" + region.name + "\"";
        for (const char* key : {"x", "y", "w", "h"})
            if (!r.contains(key) || !r[key].is_number())
                return Error{where + " lacks '" + key + "'"};
        // All four keys were checked above, so the fallback 0 is not used here.
        region.source = {number(r, "x", 0), number(r, "y", 0), number(r, "w", 0), number(r, "h", 0)};
        region.rotated = r.value("rotated", false);
        region.opaque = r.value("opaque", false);
        if (region.source.width <= 0 || region.source.height <= 0)
            return Error{where + " has an empty size"};
        // On the page a rotated region covers h across and w down.
        float across = region.rotated ? region.source.height : region.source.width;
        float down = region.rotated ? region.source.width : region.source.height;
        // A region of w 100 and h 40 at x 2000 on a page 2048 wide ends at 2040 when rotated and
        // fits; unrotated it would end at 2100 and be refused.
        if (region.source.x < 0 || region.source.y < 0 || region.source.x + across > atlas.width ||
            region.source.y + down > atlas.height)
            return Error{where + " lies outside the page"};
        // Any one frame key marks the region as trimmed, and then all four are required.
        bool trimmed =
            r.contains("frameW") || r.contains("frameH") || r.contains("frameX") || r.contains("frameY");
        if (trimmed) {
            for (const char* key : {"frameX", "frameY", "frameW", "frameH"})
                if (!r.contains(key) || !r[key].is_number())
                    return Error{where + " has a partial frame (needs frameX, frameY, frameW, frameH)"};
            region.frame = {number(r, "frameX", 0), number(r, "frameY", 0), number(r, "frameW", 0),
                            number(r, "frameH", 0)};
            // The frame's offset is zero or negative: minus the empty margin before the picture.
            // With w 50 and frameX -10 the picture ends at 60 within the frame, so frameW 64
            // passes and 58 fails. Width and height are not swapped for rotated regions here.
            if (region.frame.x > 0 || region.frame.y > 0 ||
                region.source.width - region.frame.x > region.frame.width ||
                region.source.height - region.frame.y > region.frame.height)
                return Error{where + " has a frame that does not hold the picture"};
        } else {
            // An untrimmed region gets a frame of its own size, so `frame` is filled in either
            // way.
            region.frame = {0, 0, region.source.width, region.source.height};
        }
        atlas.regions.push_back(std::move(region));
    }
    return atlas;
}

} // namespace

Result<AtlasDescriptor> parseAtlasDescriptor(std::string_view text, const std::string& name) {
    // A field of the wrong type ("rotated": "yes") makes the JSON library throw.
    try {
        return readDescriptor(text, name);
    } catch (const nlohmann::json::exception& e) {
        return Error{name + ": a field has the wrong type (" + e.what() + ")"};
    }
}

Atlas::Atlas(std::string name, TexturePtr page, const AtlasDescriptor& descriptor)
    : _name(std::move(name))
    , _page(std::move(page)) {
    // Uses `_page` because `page` has been moved from. When two regions share a name, the later
    // one replaces the earlier.
    for (const auto& r : descriptor.regions)
        _regions[r.name] = TextureRegion{_page, r.source, r.frame, r.rotated, r.opaque};
}

std::optional<TextureRegion> Atlas::region(std::string_view name) const {
    auto it = _regions.find(name);
    if (it == _regions.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> Atlas::regionNames(std::string_view prefix) const {
    std::vector<std::string> names;
    // The names are sorted, so those sharing a prefix lie together: the walk starts at the first
    // candidate and stops at the first mismatch. An empty prefix lists every region.
    for (auto it = _regions.lower_bound(prefix); it != _regions.end() && it->first.starts_with(prefix); ++it)
        names.push_back(it->first);
    return names;
}

} // namespace engine
